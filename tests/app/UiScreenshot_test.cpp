// Renders the engine's retained-UI sample (--demo --start uidemo) in a real window (under Xvfb in CI)
// and checks what the drawing code promises: nine-slice corners keep the frame's border, the radial
// fill covers exactly its part of the circle, the bar fill its fraction, and the text shows.
#include <gtest/gtest.h>

#include "support/Screenshot.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <string>

namespace {

using testing_support::Picture;

struct Patch {
    int orange = 0, green = 0, dark = 0, bright = 0, total = 0;
    double Share(int Patch::*kind) const { return total > 0 ? static_cast<double>(this->*kind) / total : 0.0; }
};

// A patch given in pixels of the 960 x 540 sample.
Patch Measure(const Picture& img, int x0, int y0, int x1, int y1) {
    Patch p;
    img.ForEachPixel(x0 / 960.0, y0 / 540.0, x1 / 960.0, y1 / 540.0, [&](int r, int g, int b) {
        if (r > 200 && g > 100 && g < 180 && b < 80) p.orange++;
        if (g > 180 && r < 100 && b < 140) p.green++;
        if (r + g + b < 150) p.dark++;
        if (r > 200 && g > 200 && b > 200) p.bright++;
        p.total++;
    });
    return p;
}

TEST(UiScreenshotTest, TheSampleCanvasShowsSlicesFillsAndText) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    testing_support::TempDir dir;
    Picture                  img;
    std::string              error;
    ASSERT_TRUE(testing_support::RunForScreenshot("--demo --start uidemo --frames 30 --window 960x540", dir, img, error)) << error;
    ASSERT_EQ(img.width, 960);
    ASSERT_EQ(img.height, 540);

    // The panel at (40, 90) 380 x 300, its frame texture's border 6 texels wide.
    EXPECT_GT(Measure(img, 41, 91, 45, 95).Share(&Patch::orange), 0.9) << "top-left corner";
    EXPECT_GT(Measure(img, 415, 385, 419, 389).Share(&Patch::orange), 0.9) << "bottom-right corner";
    EXPECT_GT(Measure(img, 200, 91, 260, 95).Share(&Patch::orange), 0.9) << "top edge";
    EXPECT_GT(Measure(img, 48, 200, 56, 260).Share(&Patch::dark), 0.9) << "inside stays dark";

    // The dial at (720, 90) 200 x 200: 0.625 from the top, clockwise.
    const Patch upperRight = Measure(img, 830, 100, 910, 180);
    const Patch lowerRight = Measure(img, 830, 200, 910, 280);
    const Patch upperLeft  = Measure(img, 730, 100, 810, 180);
    const Patch lowerLeftNearBottom = Measure(img, 785, 270, 810, 285);
    const Patch lowerLeftNearLeft   = Measure(img, 725, 195, 740, 215);
    EXPECT_GT(upperRight.Share(&Patch::green), 0.95);
    EXPECT_GT(lowerRight.Share(&Patch::green), 0.95);
    EXPECT_GT(upperLeft.Share(&Patch::dark), 0.95) << "the last quarter is not filled";
    EXPECT_GT(lowerLeftNearBottom.Share(&Patch::green), 0.9) << "the eighth past the bottom";
    EXPECT_GT(lowerLeftNearLeft.Share(&Patch::dark), 0.9) << "but not up to the left";

    // The bar at (620, 320) 300 wide, filled to 0.4.
    const Patch filled = Measure(img, 625, 325, 735, 340);
    const Patch rest   = Measure(img, 745, 325, 915, 340);
    EXPECT_GT(filled.Share(&Patch::orange), 0.95);
    EXPECT_EQ(rest.orange, 0);

    EXPECT_GT(Measure(img, 300, 20, 660, 64).bright, 300) << "the title";
    EXPECT_GT(Measure(img, 180, 130, 280, 170).bright, 60) << "a button's label";
}

}  // namespace
