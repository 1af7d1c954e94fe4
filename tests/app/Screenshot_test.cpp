// Renders the demo scene in a real window (under Xvfb in CI) and checks the screenshot: the lit rock, the
// glowing particles, the lightning line and the GUI title each show up in their part of the picture.
#include <gtest/gtest.h>

#include "support/Screenshot.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <string>

namespace {

using testing_support::Picture;

// Colour statistics of a patch given in fractions of the picture.
struct Patch {
    double r = 0, g = 0, b = 0;  // mean, 0..255
    int bright = 0;              // pixels with a channel above 200
    int cyan = 0;                // pixels clearly blue-green
    int warm = 0;                // pixels clearly orange-yellow
};

Patch Measure(const Picture& img, double fx0, double fy0, double fx1, double fy1) {
    Patch p;
    int n = 0;
    img.ForEachPixel(fx0, fy0, fx1, fy1, [&](int r, int g, int b) {
        p.r += r, p.g += g, p.b += b;
        if (r > 200 || g > 200 || b > 200) p.bright++;
        if (b > r + 60 && g > r + 30) p.cyan++;
        if (r > b + 90 && r > 150) p.warm++;
        ++n;
    });
    if (n) p.r /= n, p.g /= n, p.b /= n;
    return p;
}

TEST(ScreenshotTest, DemoSceneRendersLitMeshParticlesLineAndText) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    testing_support::TempDir dir;
    Picture img;
    std::string error;
    ASSERT_TRUE(testing_support::RunForScreenshot("--demo --frames 90 --seed 1 --window 960x540", dir, img, error)) << error;
    EXPECT_EQ(img.width, 960);
    EXPECT_EQ(img.height, 540);

    const Patch rock = Measure(img, 0.36, 0.42, 0.44, 0.56);
    EXPECT_GT(rock.b, rock.r + 60) << "the rock is lit blue-teal";
    EXPECT_GT(rock.b, 120);
    const Patch sparks = Measure(img, 0.56, 0.36, 0.68, 0.56);
    EXPECT_GT(sparks.warm, 200) << "additive orange particles glow";
    const Patch bolt = Measure(img, 0.28, 0.64, 0.72, 0.76);
    EXPECT_GT(bolt.cyan, 300) << "the lightning line crosses the lower middle";
    const Patch title = Measure(img, 0.33, 0.02, 0.67, 0.15);
    EXPECT_GT(title.bright, 800) << "the white title text";
    const Patch corner = Measure(img, 0.0, 0.85, 0.12, 1.0);
    EXPECT_LT(corner.r + corner.g + corner.b, 60) << "space stays dark";
}

}  // namespace
