// Opens the four-way mode screen in a real window (under Xvfb in CI) with the mosh pit view stored
// and checks the last frame: four cells with their pictures, the chosen one (arcade in the mosh pit,
// top right) framed in green with a yellow caption, the others in the skin's cyan.
#include <gtest/gtest.h>

#include "support/Screenshot.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <string>

namespace {

using testing_support::Picture;

// The screen's panel is 600 canvas units square, centred, scaled to the shorter side.
constexpr int    kWidth = 1280, kHeight = 720;
constexpr double kScale = kHeight / 600.0;
constexpr double kPanelLeft = (kWidth - 600.0 * kScale) / 2.0;
// Cells in canvas units on the panel, in select-from-4 order.
constexpr double kCellX[2] = {135.0, 367.0}, kCellY[2] = {118.0, 280.0};
constexpr double kCellW = 220.0, kCellH = 150.0, kCaptionH = 30.0, kRim = 6.0;

struct Counts {
    int pixels = 0, lit = 0, green = 0, cyan = 0, yellow = 0;
};

// Counts over a rectangle in panel units.
Counts Measure(const Picture& img, double x0, double y0, double x1, double y1) {
    Counts c;
    img.ForEachPixel((kPanelLeft + x0 * kScale) / kWidth, y0 * kScale / kHeight, (kPanelLeft + x1 * kScale) / kWidth,
                     y1 * kScale / kHeight, [&c](int r, int g, int b) {
                         c.pixels++;
                         if (r + g + b > 90) c.lit++;
                         if (g > 120 && g > b + 50 && g > r + 50) c.green++;
                         if (b > 150 && g > 120 && r < 120) c.cyan++;
                         if (r > 190 && g > 190 && b < 170) c.yellow++;
                     });
    return c;
}

// The left rim of a cell, its picture, and its caption strip.
Counts Rim(const Picture& img, int cell) {
    const double x = kCellX[cell % 2], y = kCellY[cell / 2];
    return Measure(img, x, y + 20.0, x + kRim, y + kCellH - 20.0);
}
Counts PictureOf(const Picture& img, int cell) {
    const double x = kCellX[cell % 2], y = kCellY[cell / 2];
    return Measure(img, x + 20.0, y + 20.0, x + kCellW - 20.0, y + kCellH - kCaptionH - 10.0);
}
Counts Caption(const Picture& img, int cell) {
    const double x = kCellX[cell % 2], y = kCellY[cell / 2];
    return Measure(img, x + 10.0, y + kCellH - kCaptionH, x + kCellW - 10.0, y + kCellH - 4.0);
}

TEST(ModeScreenScreenshotTest, ShowsFourModesWithTheStoredOneHighlighted) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    testing_support::TempDir dir;
    Picture img;
    std::string error;
    ASSERT_TRUE(testing_support::RunForScreenshot("--enable-campaign --view third --start gameoptions2 --seed 1 "
                                                  "--frames 60 --window " + std::to_string(kWidth) + "x" +
                                                      std::to_string(kHeight),
                                                  dir, img, error))
        << error;
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);

    constexpr int chosen = 1;  // arcade, mosh pit
    for (int cell = 0; cell < 4; ++cell) {
        const Counts picture = PictureOf(img, cell);
        EXPECT_GT(picture.lit, picture.pixels / 20) << "cell " << cell << " shows its picture " << picture.lit << "/" << picture.pixels;
        const Counts rim = Rim(img, cell), caption = Caption(img, cell);
        if (cell == chosen) {
            EXPECT_GT(rim.green, rim.pixels / 8) << "the chosen cell's rim is green";
            EXPECT_GT(caption.yellow, 30) << "the chosen cell's caption is yellow";
        } else {
            EXPECT_GT(rim.cyan, rim.pixels / 8) << "cell " << cell << "'s rim is the skin's cyan";
            EXPECT_LT(rim.green, rim.pixels / 50) << "cell " << cell;
            EXPECT_LT(caption.yellow, 5) << "cell " << cell << "'s caption is white";
        }
    }
}

}  // namespace
