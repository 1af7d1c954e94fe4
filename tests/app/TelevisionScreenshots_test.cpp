// The television menu and pause overlay in a real 1920 x 1080 window (under Xvfb in CI), checked in
// the regions where the entries and the selection must be: the selected entry's label yellow on the
// lit panel, the others grey on plain ones, the title white, the controls panel beside the pause list.
#include <gtest/gtest.h>

#include "support/Screenshot.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <string>

namespace {

using testing_support::Picture;

constexpr int kWidth = 1920, kHeight = 1080;

// The list's rows as the menu lays them out: centred, 600 x 92 pixels, from y = 230 every 106.
struct Region {
    double x0, y0, x1, y1;
};
Region Row(int i) {
    const double top = 204.0 + 94.0 * i;
    return {660.0 / kWidth, top / kHeight, 1260.0 / kWidth, (top + 84.0) / kHeight};
}

struct Counts {
    int yellow = 0;  // the selected label
    int grey   = 0;  // an unselected label (grey 0.7)
    int white  = 0;  // the title
    int lit    = 0;  // the lit panel's bright teal
};

Counts Measure(const Picture& img, const Region& r) {
    Counts c;
    img.ForEachPixel(r.x0, r.y0, r.x1, r.y1, [&c](int red, int g, int b) {
        if (red > 200 && g > 180 && b < 90) c.yellow++;
        if (red > 140 && red < 200 && std::abs(red - g) < 12 && std::abs(g - b) < 12) c.grey++;
        if (red > 230 && g > 230 && b > 230) c.white++;
        if (b > 110 && g > 90 && red < 110) c.lit++;
    });
    return c;
}

class TelevisionScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    }
    void Shoot(const std::string& arguments) {
        std::string error;
        ASSERT_TRUE(testing_support::RunForScreenshot("--platform tv --view basic --seed 3 --window 1920x1080 " + arguments,
                                                      dir_, img_, error))
            << error;
        ASSERT_EQ(img_.width, kWidth);
        ASSERT_EQ(img_.height, kHeight);
    }

    // Row `selected` highlighted, the others of `entries` plain.
    void ExpectSelection(int selected, int entries) const {
        for (int i = 0; i < entries; ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            const Counts row = Measure(img_, Row(i));
            if (i == selected) {
                EXPECT_GT(row.yellow, 1500) << "a yellow label";
                EXPECT_GT(row.lit, 15000) << "on the lit panel";
            } else {
                EXPECT_LT(row.yellow, 50);
                EXPECT_GT(row.grey, 800) << "a grey label";
                EXPECT_LT(row.lit, 5000) << "on a plain panel";
            }
        }
    }

    testing_support::TempDir dir_;
    Picture img_;
};

TEST_F(TelevisionScreenshotTest, TheMainMenuShowsSixEntriesWithTheFirstSelected) {
    Shoot("--start mainmenu_tv --frames 120");
    EXPECT_GT(Measure(img_, {0.3, 0.065, 0.7, 0.185}).white, 8000) << "the title";
    ExpectSelection(0, 6);  // the five of the menu and the daily challenge, second
    // Below the list: nothing of it in the seventh row's place.
    EXPECT_LT(Measure(img_, Row(6)).lit, 500);
}

TEST_F(TelevisionScreenshotTest, ThePauseOverlayListsFourEntriesBesideTheControlsPanel) {
    Shoot("--start mainmenu_tv --frames 300 --keys 30:PadA,200:PadStart,240:PadDPadDown");
    EXPECT_GT(Measure(img_, {0.35, 0.065, 0.65, 0.185}).white, 6000) << "PAUSED";
    ExpectSelection(1, 4);
    const Counts panel = Measure(img_, {0.68, 0.23, 0.94, 0.77});
    EXPECT_GT(panel.white, 2000) << "the controls panel's lines";
}

}  // namespace
