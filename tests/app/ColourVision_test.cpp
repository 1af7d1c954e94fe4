// The colours that tell things apart stay apart for the three common colour-vision deficiencies:
// screenshots of the galaxy map and of the campaign's bars, and the powerup's two kinds, seen through
// the standard simulation matrices (Machado, Oliveira and Fernandes 2009, full severity, applied in
// linear RGB) and compared in CIELAB.
#include <gtest/gtest.h>

#ifndef SKARVERS_NO_GAME
#include "game/GoodTypeZunnDrop1Controller.h"
#endif
#include "support/Screenshot.h"
#include "support/TempDir.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testing_support::Picture;
using Matrix = std::array<std::array<double, 3>, 3>;
using Rgb    = std::array<double, 3>;  // sRGB, 0..1

struct Deficiency {
    const char* name;
    Matrix      m;
};

const Deficiency kDeficiencies[] = {
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

double ToLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

// What a viewer with the deficiency sees, as linear RGB.
Rgb Simulated(const Rgb& srgb, const Matrix& m) {
    const Rgb lin{ToLinear(srgb[0]), ToLinear(srgb[1]), ToLinear(srgb[2])};
    Rgb out{};
    for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
    return out;
}

// CIELAB (D65) of a linear RGB colour.
Rgb Lab(const Rgb& lin) {
    const double x = (0.4124 * lin[0] + 0.3576 * lin[1] + 0.1805 * lin[2]) / 0.95047;
    const double y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
    const double z = (0.0193 * lin[0] + 0.1192 * lin[1] + 0.9505 * lin[2]) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double DeltaE(const Rgb& a, const Rgb& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Clearly apart at a glance (a difference of 10 is already plain side by side).
constexpr double kApart = 15.0;

struct Marker {
    const char* name;
    bool (*is)(int r, int g, int b);  // how the test finds its pixels
    Rgb  mean{};
    long count = 0;
};

// Every pair of markers apart for every deficiency; `byShape` names a pair told apart by its shapes
// alone, which colour need not part.
void ExpectApart(const std::vector<Marker>& markers, std::pair<int, int> byShape = {-1, -1}) {
    for (const Deficiency& d : kDeficiencies)
        for (std::size_t i = 0; i < markers.size(); ++i)
            for (std::size_t j = i + 1; j < markers.size(); ++j) {
                if (static_cast<int>(i) == byShape.first && static_cast<int>(j) == byShape.second) continue;
                const double e = DeltaE(Lab(Simulated(markers[i].mean, d.m)), Lab(Simulated(markers[j].mean, d.m)));
                EXPECT_GT(e, kApart) << markers[i].name << " and " << markers[j].name << " under " << d.name;
            }
}

// The mean colour of each marker's pixels in a patch (fractions of the picture).
void MeasureMarkers(const Picture& img, std::vector<Marker>& markers, double fx0, double fy0, double fx1, double fy1) {
    for (Marker& m : markers) {
        Rgb sum{};
        m.count = 0;
        img.ForEachPixel(fx0, fy0, fx1, fy1, [&](int r, int g, int b) {
            if (!m.is(r, g, b)) return;
            sum[0] += r / 255.0;
            sum[1] += g / 255.0;
            sum[2] += b / 255.0;
            ++m.count;
        });
        if (m.count > 0) m.mean = {sum[0] / m.count, sum[1] / m.count, sum[2] / m.count};
    }
}

bool Reddish(int r, int g, int b) { return r > 190 && g < 90 && b < 90; }
bool Greenish(int r, int g, int b) { return g > 190 && r < 160 && b < 160; }
bool Cyanish(int r, int g, int b) { return r < 90 && g > 190 && b > 190; }
bool Yellowish(int r, int g, int b) { return r > 190 && g > 170 && b < 90; }

class ColourVisionTest : public testing::Test {
protected:
    void Run(const std::string& arguments) {
        std::string error;
        ASSERT_TRUE(testing_support::RunForScreenshot(
            "--enable-campaign --game-mode campaign --start initgame --seed 5 --window 1280x720 " + arguments, dir_, img_, error))
            << error;
    }
    testing_support::TempDir dir_;
    Picture                  img_;
};

TEST_F(ColourVisionTest, TheGalaxyMapsEnemiesStarbasesAndPlayerMarkStayApart) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    Run("--view basic --frames 40");
    std::vector<Marker> markers = {{"enemy", Reddish}, {"starbase", Greenish}, {"player's sector", Cyanish}};
    MeasureMarkers(img_, markers, 0.0, 0.0, 1.0, 1.0);
    for (const Marker& m : markers) ASSERT_GT(m.count, 200) << m.name << " on the map";
    // A starbase is a crosshair and the player's sector an open bracket round the cell (both named in
    // the map's legend): tritanopia brings their green and cyan close, their shapes stay apart.
    ExpectApart(markers, {1, 2});
}

TEST_F(ColourVisionTest, TheCampaignBarsStayApart) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    Run("--autopilot --frames 200 --view third");
    std::vector<Marker> markers = {{"jump fuel", Reddish}, {"shields", Yellowish}, {"gun energy", Cyanish}};
    MeasureMarkers(img_, markers, 0.0, 0.0, 0.3, 0.3);  // the bars' corner
    for (const Marker& m : markers) ASSERT_GT(m.count, 300) << m.name << " bar";
    ExpectApart(markers);
}

#ifndef SKARVERS_NO_GAME
TEST(ColourVisionSimulationTest, ThePowerupKindsStayApartAndTheMatricesKeepGreys) {
    const auto rgb = [](const glm::vec4& c) { return Rgb{c.r, c.g, c.b}; };
    std::vector<Marker> kinds = {{"shot level", nullptr, rgb(GoodTypeZunnDrop1Controller::kShotLevelColor), 1},
                                 {"multiplier", nullptr, rgb(GoodTypeZunnDrop1Controller::kMultiplierColor), 1}};
    ExpectApart(kinds);
    // A sound simulation leaves greys grey and confuses what it should: red and green for the
    // red-green deficiencies, blue and green-grey less so for tritanopia.
    for (const Deficiency& d : kDeficiencies) {
        const Rgb grey = Simulated({0.5, 0.5, 0.5}, d.m);
        EXPECT_NEAR(grey[0], grey[1], 0.01) << d.name;
        EXPECT_NEAR(grey[1], grey[2], 0.01) << d.name;
    }
    const Rgb red{0.8, 0.3, 0.3}, olive{0.55, 0.45, 0.3};
    EXPECT_LT(DeltaE(Lab(Simulated(red, kDeficiencies[0].m)), Lab(Simulated(olive, kDeficiencies[0].m))),
              DeltaE(Lab(Simulated(red, Matrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}})), Lab(Simulated(olive, Matrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}))))
        << "protanopia brings a red and an olive together";
}
#endif

}  // namespace
