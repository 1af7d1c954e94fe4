/*
 * Checks how destroyed rocks and saucers become dust, and how the dust total is kept in Prefs and
 * shown. Tests build a CounterSet with Destruction and pass it to Salvage, then read the result
 * back through Dust() and the stored key. They share the Prefs store and the cached all-time set
 * in StateValues, so a test that seeds the store must drop that cache before its first read.
 */
#include "engine/prefs/Prefs.h"
#include "fixture/EngineFixture.h"
#include "game/CounterSet.h"
#include "game/STATE.h"
#include "game/Salvage.h"

#include <climits>
#include <string>

using engine::Prefs;

namespace {

class SalvageTest : public EngineTest {
protected:
    static CounterSet Destruction(int small, int medium, int large, int saucersLarge, int saucersSmall) {
        CounterSet cs;
        cs.destroyed_asteroids_small  = small;
        cs.destroyed_asteroids_medium = medium;
        cs.destroyed_asteroids_large  = large;
        cs.destroyed_saucers_large    = saucersLarge;
        cs.destroyed_saucers_small    = saucersSmall;
        return cs;
    }
};

TEST_F(SalvageTest, DustWeighsRocksAndSaucersBySize) {
    // Small, medium and large rocks weigh 1, 2 and 5, large and small saucers 10 and 25: 10 + 8 +
    // 10 + 10 + 25 = 63.
    EXPECT_EQ(Salvage::ConvertCSToDust(Destruction(10, 4, 2, 1, 1)), 63);
    EXPECT_EQ(Salvage::ConvertCSToDust(Destruction(0, 0, 0, 0, 1)), 25);
    EXPECT_EQ(Salvage::ConvertCSToDust(Destruction(0, 0, 0, 1, 0)), 10);
    EXPECT_EQ(Salvage::ConvertCSToDust(Destruction(0, 0, INT_MAX, 0, 0)), INT_MAX);  // saturates
}

TEST_F(SalvageTest, AFinishedGameAddsItsDust) {
    Salvage::SetDust(100);
    Salvage::AddCounterSet(Destruction(10, 4, 2, 1, 1));
    EXPECT_EQ(Salvage::Dust(), 163);
    EXPECT_EQ(Prefs::GetInt(Salvage::s_Salvage), 163);
}

TEST_F(SalvageTest, TheFirstReadConvertsRecordedDestructionOnce) {
    Destruction(100, 50, 0, 0, 0).Write(CounterSet::s_prefix_alltime);
    StateValues::Get()._cs_alltime.reset();  // the all-time set is read from the store on first use
    EXPECT_EQ(Salvage::Dust(), 200);
    // The fallback of -1 tells a stored total from a missing key.
    EXPECT_EQ(Prefs::GetInt(Salvage::s_Salvage, -1), 200);
    EXPECT_EQ(Salvage::LegacyUpgradeEventText(STATE::cs_alltime(), 200), "LegacyRockDustAward/sm:100/md:50/lg:0/du:200");

    // Converting again would add 10 * 5 and give 250.
    STATE::cs_alltime().destroyed_asteroids_large += 10;  // later destruction is not converted again
    EXPECT_EQ(Salvage::Dust(), 200);
}

TEST_F(SalvageTest, ANewPlayerHasNoDustAndNoKey) {
    EXPECT_EQ(Salvage::Dust(), 0);
    // Reading a zero total must not write the key.
    EXPECT_FALSE(Prefs::HasKey(Salvage::s_Salvage));
    Salvage::AddCounterSet(Destruction(3, 0, 0, 0, 0));
    EXPECT_EQ(Salvage::Dust(), 3);
}

TEST_F(SalvageTest, DisplayIsThousandsWithOneDecimalRoundedHalfUp) {
    // Pairs such as 49 and 50, or 12345 and 12350, sit on either side of a rounding step.
    const std::pair<int, const char*> cases[] = {{0, "0.0"},     {49, "0.0"},    {50, "0.1"},    {150, "0.2"},
                                                 {999, "1.0"},   {12345, "12.3"}, {12350, "12.4"},
                                                 {1000000, "1000.0"}};
    for (const auto& [dust, shown] : cases) {
        Salvage::SetDust(dust);
        EXPECT_EQ(Salvage::RockDustFormattedForDisplay(), shown) << dust;
    }
    Salvage::SetDust(12345);
    EXPECT_FLOAT_EQ(Salvage::RockDustDisplayable(), 12.345f);
}

}  // namespace
