/*
 * Generates each campaign picture and judges it by its alpha channel alone: how many pixels are
 * opaque, how many are fully clear, and how heavy the strongest one is. The table pairs a maker
 * function with a kind, and the kind selects which of these figures must hold. Colours are not
 * checked.
 */
#include "presentation/CampaignArt.h"

#include "engine/render/WritePng.h"
#include "engine/resources/Asset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

// Solid fills its square, Panel too but for rounded corners, Shape sits on clear, Veil is see-through.
enum class Kind { Solid, Panel, Shape, Veil };

struct Picture {
    const char* name;
    std::function<std::shared_ptr<engine::Texture>()> make;
    Kind kind;
};

const Picture kPictures[] = {
    {"Cell", CampaignArt::Cell, Kind::Solid},
    {"Fog", CampaignArt::Fog, Kind::Veil},
    {"EnemyPatrol", CampaignArt::EnemyPatrol, Kind::Shape},
    {"EnemyTaskforce", CampaignArt::EnemyTaskforce, Kind::Shape},
    {"EnemyFleet", CampaignArt::EnemyFleet, Kind::Shape},
    {"Starbase", CampaignArt::Starbase, Kind::Shape},
    {"Cursor", CampaignArt::Cursor, Kind::Shape},
    {"ArrowHalf", CampaignArt::ArrowHalf, Kind::Shape},
    {"BarFrame", CampaignArt::BarFrame, Kind::Panel},
    {"BarFill", CampaignArt::BarFill, Kind::Shape},
    {"BarArrow", CampaignArt::BarArrow, Kind::Shape},
    {"BarTab", CampaignArt::BarTab, Kind::Panel},
};

// Pixels are four bytes each, stored row by row, with alpha last. In a picture 64 wide, (2, 1) is
// byte (64 + 2) x 4 + 3 = 267. There is no range check, so x and y must lie inside the picture.
uint8_t Alpha(const engine::Texture& t, int x, int y) {
    return t.pixels[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4 + 3];
}

TEST(CampaignArtTest, ShapesSitOnClearAndTheFogLetsTheCellShowThrough) {
    const char* dump = std::getenv("SKARVERS_DUMP_ART");  // a folder: write the pictures there to look at
    for (const Picture& p : kPictures) {
        const auto t = p.make();
        ASSERT_NE(t, nullptr) << p.name;
        // Stops the test on a wrong size, since the loops below index the buffer by width and
        // height.
        ASSERT_EQ(t->pixels.size(), static_cast<size_t>(t->width * t->height * 4)) << p.name;
        int opaque = 0, clear = 0, heaviest = 0;
        for (int y = 0; y < t->height; ++y)
            for (int x = 0; x < t->width; ++x) {
                // Alpha from 1 to 200 counts as neither opaque nor clear, so soft edges do not
                // affect either total.
                opaque += Alpha(*t, x, y) > 200;
                clear += Alpha(*t, x, y) == 0;
                heaviest = std::max(heaviest, static_cast<int>(Alpha(*t, x, y)));
            }
        switch (p.kind) {
        case Kind::Solid:
            EXPECT_EQ(clear, 0) << p.name;
            break;
        case Kind::Panel:
            EXPECT_EQ(Alpha(*t, 0, 0), 0) << p.name;
            EXPECT_GT(Alpha(*t, t->width / 2, t->height / 2), 150) << p.name;
            break;
        case Kind::Shape:
            // The limits grow with the picture: at 64 x 64, more than 32 opaque pixels and more
            // than 1024 clear ones.
            EXPECT_GT(opaque, t->width / 2) << p.name << " shows something solid";
            EXPECT_GT(clear, t->width * t->height / 4) << p.name << " on clear";
            break;
        case Kind::Veil:
            EXPECT_LT(heaviest, 160) << p.name << " never hides the cell";
            EXPECT_EQ(clear, 0) << p.name;
            break;
        }
        // Written after the checks, which do not end the test when they fail, so a picture that
        // breaks its rule can still be looked at.
        if (dump) engine::WritePng(std::string(dump) + "/" + p.name + ".png", t->width, t->height, t->pixels);
    }
}

}  // namespace
