// The campaign's screens in a real window (under Xvfb in CI): the galaxy map and play with the
// campaign display, landscape and portrait. Checks that the map reads at a glance (red enemies, green
// starbases, the cyan mark of the player's sector) and that the three bars show in their colours.
#include <gtest/gtest.h>

#include "support/Screenshot.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <string>

namespace {

using testing_support::Picture;

struct Colours {
    int red = 0;     // enemy markers, the fuel bar
    int green = 0;   // starbases
    int cyan = 0;    // the player's sector, the gun-energy bar
    int yellow = 0;  // the shields bar
};

// Colour counts of a patch given in pixels of the picture.
Colours Measure(const Picture& img, int x0, int y0, int x1, int y1) {
    Colours c;
    img.ForEachPixel(double(x0) / img.width, double(y0) / img.height, double(x1) / img.width, double(y1) / img.height,
                     [&c](int r, int g, int b) {
                         if (r > 190 && g < 90 && b < 90) c.red++;
                         if (g > 190 && r < 160 && b < 160) c.green++;
                         if (r < 90 && g > 190 && b > 190) c.cyan++;
                         if (r > 190 && g > 170 && b < 90) c.yellow++;
                     });
    return c;
}

class CampaignScreenshotTest : public testing::Test {
protected:
    void Run(const std::string& arguments, int width, int height) {
        std::string error;
        ASSERT_TRUE(testing_support::RunForScreenshot("--enable-campaign --game-mode campaign --start initgame --seed 5 " +
                                                          arguments + " --window " + std::to_string(width) + "x" +
                                                          std::to_string(height),
                                                      dir_, img_, error))
            << error;
        ASSERT_EQ(img_.width, width);
        ASSERT_EQ(img_.height, height);
    }
    testing_support::TempDir dir_;
    Picture img_;
};

TEST_F(CampaignScreenshotTest, TheMapShowsEnemiesStarbasesAndWhereYouAreEitherWayUp) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    struct Case { int width, height; };
    for (const Case c : {Case{1280, 720}, Case{720, 1280}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Run("--view basic --frames 40", c.width, c.height);
        const Colours all = Measure(img_, 0, 0, c.width, c.height);
        EXPECT_GT(all.red, 12 * 150) << "twelve enemy forces";
        EXPECT_GT(all.green, 3 * 150) << "three starbases";
        EXPECT_GT(all.cyan, 300) << "the frame of the player's sector";
    }
}

TEST_F(CampaignScreenshotTest, PlayShowsTheThreeBarsInBothViews) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    struct Case { const char* view; int width, height; };
    for (const Case c : {Case{"third", 1280, 720}, Case{"basic", 720, 1280}}) {
        SCOPED_TRACE(c.view);
        // The pilot enters a sector two seconds in, and the display comes with the play scene.
        Run(std::string("--autopilot --frames 200 --view ") + c.view, c.width, c.height);
        // The canvas keeps 600 units along the shorter side: 1.2 pixels a unit at 720.
        EXPECT_GT(Measure(img_, 40, 36, 290, 64).red, 2500) << "a full tank of jump fuel";
        EXPECT_GT(Measure(img_, 40, 80, 290, 122).yellow, 500) << "the shields bar and its tab";
        EXPECT_GT(Measure(img_, 40, 145, 290, 180).cyan, 500) << "the gun energy bar and its tab";
    }
}

TEST_F(CampaignScreenshotTest, AnOpenGateOffTheScreenHasItsPointerOnTheEdge) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    // Seed 5 starts in empty space; the keys take the map's focus and fly there. The gate opens ten
    // seconds in, off the screen at the top left, and the ship sits still in the middle.
    auto magenta = [](const Picture& img, int x0, int y0, int x1, int y1) {
        int n = 0;
        img.ForEachPixel(double(x0) / img.width, double(y0) / img.height, double(x1) / img.width, double(y1) / img.height,
                         [&n](int r, int g, int b) { n += r > 190 && g < 120 && b > 190; });
        return n;
    };
    struct Case { int frames; bool open; };
    for (const Case c : {Case{500, false}, Case{1000, true}}) {
        SCOPED_TRACE(c.frames);
        Run("--view basic --keys 60:DownArrow,90:Return --frames " + std::to_string(c.frames), 1280, 720);
        const int edges = magenta(img_, 0, 0, 1280, 130) + magenta(img_, 0, 590, 1280, 720) +
                          magenta(img_, 0, 130, 130, 590) + magenta(img_, 1150, 130, 1280, 590);
        if (c.open) EXPECT_GT(edges, 150) << "the pointer and its word on the screen's edge";
        else EXPECT_LT(edges, 20) << "no gate yet, no pointer";
        EXPECT_LT(magenta(img_, 400, 200, 880, 520), 20) << "nothing of it in the middle";
    }
}

}  // namespace
