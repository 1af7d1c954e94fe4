// A phase-out's flash in a real window (under Xvfb in CI): the whole screen brightens with it, and
// with flashes reduced it stays within a tenth of the dark screen without one.
#include <gtest/gtest.h>

#include "support/Screenshot.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <string>

namespace {

using testing_support::Picture;

// The picture's mean luminance, 0..255.
double MeanLuminance(const Picture& img) {
    double sum = 0.0;
    img.ForEachPixel(0.0, 0.0, 1.0, 1.0, [&sum](int r, int g, int b) { sum += 0.2126 * r + 0.7152 * g + 0.0722 * b; });
    return sum / (static_cast<double>(img.width) * img.height);
}

double MeanOfRun(const std::string& extra) {
    testing_support::TempDir dir;
    Picture                  img;
    std::string              error;
    // The ship phases out at frame 200; frame 212 is the flash's peak.
    const bool ran = testing_support::RunForScreenshot(
        "--start initgame --view basic --seed 3 --frames 212 --window 320x240 " + extra, dir, img, error);
    EXPECT_TRUE(ran) << error;
    return ran ? MeanLuminance(img) : -1.0;
}

TEST(FlashScreenshotTest, ReducedFlashesKeepThePhaseFlashWithinATenthOfTheDarkScreen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    const double dark    = MeanOfRun("");
    const double flash   = MeanOfRun("--keys 200:Tab");
    const double reduced = MeanOfRun("--keys 200:Tab --reduce-flashes");
    EXPECT_GT(flash - dark, 0.1 * 255) << "the plain flash brightens the whole screen";
    EXPECT_LT(reduced - dark, 0.1 * 255) << "the reduced one stays a soft fade";
    EXPECT_GT(reduced, dark) << "and still shows";
}

}  // namespace
