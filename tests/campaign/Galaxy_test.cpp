/*
 * Builds galaxies from seeded random numbers and checks how they are populated, addressed and
 * refused. The generator is shared, so a test that builds a galaxy seeds it before the constructor
 * runs. Count boils one galaxy down to totals, which the first test checks per seed and then pools
 * over the seeds to judge the odds. The other tests read single sectors through at(), or a sector
 * built on its own.
 */
#include "campaign/Galaxy.h"

#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {

// Sets the sample for the odds below: 300 galaxies of 49 sectors also give 14,700 backdrop
// numbers, about 73 for each of the 200 values if they are drawn evenly.
constexpr int kSeeds = 300;

struct Census {
    int sectors = 0, enemies = 0, starbases = 0, both = 0;
    // Slot 0 stays empty, since only sectors with at least one enemy are entered here.
    std::array<int, 4> forceSizes{};  // by EnemyCount, for the enemy sectors
    bool placesAgree = true;          // every sector at [x, y] reports that x and y
    // Both start outside 0..199, so the first sector visited replaces them.
    int  lowestSkybox = 1000, highestSkybox = -1;
};

// Relies on at() giving a sector for every place inside the grid, as the pointer is used
// unchecked.
Census Count(const Galaxy& g) {
    Census c;
    for (int y = 0; y < g.ySectors(); ++y)
        for (int x = 0; x < g.xSectors(); ++x) {
            const GalaxySector* s = g.at(x, y);
            c.sectors += 1;
            c.placesAgree = c.placesAgree && s->x == x && s->y == y;
            if (s->EnemyCount > 0) {
                c.enemies += 1;
                // Keeps the index inside the array. A force of 4 would count in enemies but in no
                // slot, so the caller's sum of sizes would fall short of the twelve.
                if (s->EnemyCount <= 3) c.forceSizes[static_cast<size_t>(s->EnemyCount)] += 1;
            }
            c.starbases += s->StarbaseCount;
            if (s->EnemyCount > 0 && s->StarbaseCount > 0) c.both += 1;
            c.lowestSkybox = std::min(c.lowestSkybox, s->SkyboxNo);
            c.highestSkybox = std::max(c.highestSkybox, s->SkyboxNo);
        }
    return c;
}

TEST(GalaxyTest, EverySeedGivesTwelveForcesAndThreeStarbasesOnDistinctSectors) {
    std::array<int, 4> sizes{};
    int lowest = 1000, highest = -1;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        engine::Random::Seed(static_cast<uint64_t>(seed));
        const Galaxy g(7, 7);
        const Census c = Count(g);
        // A wrong size ends the test here, before totals from a misshapen grid are judged.
        ASSERT_EQ(g.numSectors(), 49) << seed;
        ASSERT_EQ(c.sectors, 49) << seed;
        EXPECT_TRUE(c.placesAgree) << seed;
        EXPECT_EQ(c.enemies, Galaxy::EnemyForces) << seed;
        EXPECT_EQ(c.forceSizes[1] + c.forceSizes[2] + c.forceSizes[3], Galaxy::EnemyForces) << "sizes 1 to 3 only, seed " << seed;
        EXPECT_EQ(c.starbases, Galaxy::Starbases) << seed;
        EXPECT_EQ(c.both, 0) << seed;
        EXPECT_GE(c.lowestSkybox, 0) << seed;
        EXPECT_LE(c.highestSkybox, 199) << seed;
        for (size_t k = 1; k < 4; ++k) sizes[k] += c.forceSizes[k];
        lowest = std::min(lowest, c.lowestSkybox);
        highest = std::max(highest, c.highestSkybox);
    }
    // The smaller of two draws from 1..3: odds 5/9, 3/9 and 1/9 (3600 forces: a few percent either way).
    const double forces = kSeeds * Galaxy::EnemyForces;
    // Of the nine equally likely pairs, five hold a 1, and only (3,3) leaves a 3. The margin of
    // 0.04 is 144 of the 3600 forces, nearly five standard deviations.
    EXPECT_NEAR(sizes[1] / forces, 5.0 / 9.0, 0.04);
    EXPECT_NEAR(sizes[2] / forces, 3.0 / 9.0, 0.04);
    EXPECT_NEAR(sizes[3] / forces, 1.0 / 9.0, 0.03);
    EXPECT_EQ(lowest, 0) << "backdrop numbers reach both ends of 0..199";
    EXPECT_EQ(highest, 199);
}

TEST(GalaxyTest, AtGivesNothingOutsideTheGrid) {
    engine::Random::Seed(5);
    Galaxy g(7, 7);
    struct Case { int x, y; bool inside; };
    // 7 is the first index past a 7 by 7 grid. {3,5} has unequal coordinates, so swapped x and y
    // would show in the text.
    for (const Case c : {Case{-1, 0, false}, Case{7, 0, false}, Case{0, 7, false}, Case{0, -1, false},
                         Case{0, 0, true}, Case{6, 6, true}, Case{3, 5, true}}) {
        const GalaxySector* s = g.at(c.x, c.y);
        EXPECT_EQ(s != nullptr, c.inside) << c.x << "," << c.y;
        if (s) {
            EXPECT_EQ(s->ToString(), "[GalaxySector:" + std::to_string(c.x) + "," + std::to_string(c.y) + "]");
        }
    }
}

TEST(GalaxyTest, ASeedRepeatsItsGalaxyAndAnotherSeedDoesNot) {
    // Writes a sector as enemies times ten plus starbases, then its backdrop: two enemies, no
    // starbase and backdrop 57 give "20:57 ". Seeding inside makes a call independent of earlier
    // draws.
    auto layout = [](uint64_t seed) {
        engine::Random::Seed(seed);
        const Galaxy g(7, 7);
        std::string s;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x) s += std::to_string(g.at(x, y)->EnemyCount * 10 + g.at(x, y)->StarbaseCount) + ":" +
                                             std::to_string(g.at(x, y)->SkyboxNo) + " ";
        return s;
    };
    EXPECT_EQ(layout(11), layout(11));
    EXPECT_NE(layout(11), layout(12));
}

TEST(GalaxyTest, AnySectorMayBeTheStartAndEmptySectorsAreEmpty) {
    engine::Random::Seed(3);
    Galaxy g(7, 7);
    std::array<int, 49> starts{};
    // About 82 draws for each of the 49 sectors, so one that can be chosen is hardly ever missed.
    for (int i = 0; i < 4000; ++i) {
        // Starts outside the grid, so a position that was never filled in fails the check below.
        int x = -1, y = -1;
        g.SelectPlayerPosition(x, y);
        ASSERT_NE(g.at(x, y), nullptr) << x << "," << y;
        starts[static_cast<size_t>(y * 7 + x)] += 1;
        EXPECT_FALSE(g.ChooseRandomEmptySector()->IsOccupied());
    }
    for (int n : starts) EXPECT_GT(n, 0) << "every sector, occupied or not, can be the start";
}

TEST(GalaxyTest, AGalaxyWithNoRoomForItsPopulationIsRefused) {
    struct Case { int across, down; bool fits; };
    // Twelve forces and three starbases take 15 sectors. 3 by 5 has exactly 15 and is refused,
    // while 4 by 4 and 16 by 1 have one to spare.
    for (const Case c : {Case{4, 4, true}, Case{3, 5, false}, Case{0, 7, false}, Case{7, -1, false}, Case{16, 1, true}}) {
        engine::Random::Seed(1);
        if (c.fits) EXPECT_NO_THROW(Galaxy(c.across, c.down)) << c.across << "x" << c.down;
        else EXPECT_THROW(Galaxy(c.across, c.down), std::invalid_argument) << c.across << "x" << c.down;
    }
}

TEST(GalaxyTest, ASectorIsOccupiedByAnEnemyForceOrAStarbase) {
    struct Case { int enemies, starbases; bool occupied; };
    for (const Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{3, 0, true}, Case{0, 1, true}}) {
        GalaxySector s(2, 4);
        s.EnemyCount = c.enemies;
        s.StarbaseCount = c.starbases;
        EXPECT_EQ(s.IsOccupied(), c.occupied) << c.enemies << "/" << c.starbases;
    }
}

}  // namespace
