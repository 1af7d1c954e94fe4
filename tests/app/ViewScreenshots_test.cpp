// Plays the first seconds of a game in each view mode in a real window (under Xvfb in CI) and checks the
// last frame: the ship where its camera keeps it, the HUD in the top corners, and the backdrop of the
// view (a dark field of small stars in the basic view, the coloured sky of the chase view).
#include <gtest/gtest.h>

#include "support/Screenshot.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <string>

namespace {

using testing_support::Picture;

constexpr int kWidth = 960, kHeight = 540;
// Long enough for the ship to have arrived (about 3 s in), short enough that no rock has reached it yet:
// every wave's rocks come in from the edges of the world. Nobody flies it, so it sits level at its
// spawn point whatever the real frame times were (a pilot's banking turns would change its look).
constexpr int kFrames = 280;

// Colour counts of a patch given in fractions of the picture.
struct Patch {
    int pixels = 0;
    int hull = 0;    // light grey to white: the ship's hull, HUD text and icons
    int orange = 0;  // the ship's leading edges
    int lit = 0;     // anything clearly above black
    int violet = 0;  // red and blue above green: the second sky's clear colour and clouds
};

Patch Measure(const Picture& img, double fx0, double fy0, double fx1, double fy1) {
    Patch p;
    img.ForEachPixel(fx0, fy0, fx1, fy1, [&p](int r, int g, int b) {
        if (r > 160 && g > 160 && b > 160) p.hull++;
        if (r > 170 && g > 50 && g < r - 50 && b < g - 20) p.orange++;
        if (r + g + b > 45) p.lit++;
        if (b >= g + 3 && r > g) p.violet++;
        p.pixels++;
    });
    return p;
}

class ViewScreenshotTest : public testing::Test {
protected:
    // Runs a fresh game in the view and loads its last frame.
    void Play(const char* view) {
        std::string error;
        ASSERT_TRUE(testing_support::RunForScreenshot("--start initgame --seed 3 --frames " + std::to_string(kFrames) +
                                                          " --view " + view + " --window " + std::to_string(kWidth) + "x" +
                                                          std::to_string(kHeight),
                                                      dir_, img_, error))
            << error;
        ASSERT_EQ(img_.width, kWidth);
        ASSERT_EQ(img_.height, kHeight);
    }

    // The ships left as icons in the top left corner, the score in white in the top right one.
    void ExpectHud() const {
        EXPECT_GT(Measure(img_, 0.0, 0.0, 0.1, 0.07).hull, 150) << "the ships left, top left";
        EXPECT_GT(Measure(img_, 0.9, 0.0, 1.0, 0.07).hull, 25) << "the score, top right";
    }

    testing_support::TempDir dir_;
    Picture img_;
};

TEST_F(ViewScreenshotTest, BasicViewShowsTheShipAtTheCentreOverDarkStars) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    Play("basic");

    const Patch ship = Measure(img_, 0.44, 0.36, 0.56, 0.6);
    EXPECT_GT(ship.hull, 60) << "the white hull, small from high above";
    EXPECT_GT(ship.orange, 25) << "its orange leading edges";
    ExpectHud();
    // Space: black but for small stars (in a band left of the ship: rocks may drift in at the edges by now).
    const Patch space = Measure(img_, 0.15, 0.15, 0.4, 0.85);
    EXPECT_GT(space.lit, 10) << "stars";
    EXPECT_LT(space.lit, space.pixels / 20) << "small ones on black";
}

TEST_F(ViewScreenshotTest, ChaseViewShowsTheShipLowInFrontOfAColouredSky) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    Play("third");

    const Patch ship = Measure(img_, 0.4, 0.58, 0.6, 0.8);
    EXPECT_GT(ship.hull, 400) << "the white hull, close behind it";
    EXPECT_GT(ship.orange, 120) << "its orange leading edges";
    ExpectHud();
    // The first chase game of a fresh store shows the second sky: stars and clouds on deep violet.
    const Patch sky = Measure(img_, 0.0, 0.1, 1.0, 0.5);
    EXPECT_GT(sky.lit, sky.pixels / 20) << "not black everywhere";
    EXPECT_GT(sky.violet, sky.pixels / 2) << "violet, whatever drifts across it";
}

}  // namespace
