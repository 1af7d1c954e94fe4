/*
 * Checks that a set of game counters survives being written to and read from Prefs, adds up field
 * by field, and presents each counter once to a visitor. The tests build sets in which no two
 * counters are equal, so a value landing in the wrong field cannot go unnoticed. The Prefs tests
 * run on the engine fixture, which can restart the engine between write and read; the visitor test
 * needs no engine.
 */
#include "engine/prefs/Prefs.h"
#include "fixture/EngineFixture.h"
#include "game/CounterSet.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

using engine::Prefs;

namespace {

using CounterSetTest = EngineTest;

// Every counter different, so a swapped key or field shows.
CounterSet Distinct(int base) {
    // The offsets run from 1 to 12, and the time adds a half so that a value cut to an integer
    // shows. Distinct(100) has 101 points and a time of 113.5.
    CounterSet cs;
    cs.points_scored              = base + 1;
    cs.destroyed_saucers_small    = base + 2;
    cs.destroyed_saucers_large    = base + 3;
    cs.destroyed_asteroids_small  = base + 4;
    cs.destroyed_asteroids_medium = base + 5;
    cs.destroyed_asteroids_large  = base + 6;
    cs.shots_fired                = base + 7;
    cs.shots_hit                  = base + 8;
    cs.waves_completed            = base + 9;
    cs.powerups_collected         = base + 10;
    cs.games_completed            = base + 11;
    cs.phaze_use_count            = base + 12;
    cs.time_played                = static_cast<float>(base) + 13.5f;
    return cs;
}

// Compares field by field so that a failure names the counter. The exact float comparison works
// because the tests' times are whole numbers plus a half, which a float holds without rounding. A
// new counter needs a line here and in Distinct.
void ExpectSame(const CounterSet& a, const CounterSet& b) {
    EXPECT_EQ(a.points_scored, b.points_scored);
    EXPECT_EQ(a.destroyed_saucers_small, b.destroyed_saucers_small);
    EXPECT_EQ(a.destroyed_saucers_large, b.destroyed_saucers_large);
    EXPECT_EQ(a.destroyed_asteroids_small, b.destroyed_asteroids_small);
    EXPECT_EQ(a.destroyed_asteroids_medium, b.destroyed_asteroids_medium);
    EXPECT_EQ(a.destroyed_asteroids_large, b.destroyed_asteroids_large);
    EXPECT_EQ(a.shots_fired, b.shots_fired);
    EXPECT_EQ(a.shots_hit, b.shots_hit);
    EXPECT_EQ(a.waves_completed, b.waves_completed);
    EXPECT_EQ(a.powerups_collected, b.powerups_collected);
    EXPECT_EQ(a.games_completed, b.games_completed);
    EXPECT_EQ(a.phaze_use_count, b.phaze_use_count);
    EXPECT_EQ(a.time_played, b.time_played);
}

TEST_F(CounterSetTest, WriteStoresEachCounterUnderPrefixAndKeyName) {
    // The keys are written out in full below, so renaming a prefix or key, which would cut players
    // off from their saved counters, fails here.
    Distinct(0).Write(CounterSet::s_prefix_alltime);
    const std::pair<const char*, int> ints[] = {
        {"points_scored", 1},          {"destroyed_saucers_small", 2},    {"destroyed_saucers_large", 3},
        {"destroyed_asteroids_small", 4}, {"destroyed_asteroids_medium", 5}, {"destroyed_asteroids_large", 6},
        {"shots_fired", 7},            {"shots_hit", 8},                  {"waves_completed", 9},
        {"powerups_collected", 10},    {"games_completed", 11},           {"phaze_use_count", 12}};
    // The fallback of -1 is no written value, so a missing key cannot pass for a stored counter.
    for (const auto& [key, value] : ints)
        EXPECT_EQ(Prefs::GetInt(std::string("CounterSet_AllTime_") + key, -1), value) << key;
    EXPECT_EQ(Prefs::GetFloat("CounterSet_AllTime_time_played", -1.0f), 13.5f);
    EXPECT_EQ(Prefs::GetInt("CounterSet_AllTime_time_played", -1), -1);  // a float, not an int
}

TEST_F(CounterSetTest, ReadBringsBackWhatWasWrittenAcrossARestart) {
    Distinct(100).Write("P_");
    RestartEngine();
    ExpectSame(CounterSet("P_"), Distinct(100));

    // Starts with every counter non-zero, so a field that Read leaves alone would show.
    CounterSet stale = Distinct(5);
    stale.Read("Absent_");  // absent keys read as 0, replacing what was there
    ExpectSame(stale, CounterSet());
    ExpectSame(CounterSet(), CounterSet());  // no prefix: all zero, nothing read
    EXPECT_EQ(CounterSet().points_scored, 0);
}

TEST_F(CounterSetTest, AddSumsCounterByCounter) {
    CounterSet sum = Distinct(0);
    // Points become 1 + 1001 = 1002 and the time 13.5 + 1013.5 = 1027. The expected set is built
    // from the other operand, without calling Add.
    sum.Add(Distinct(1000));
    CounterSet expected = Distinct(1000);
    expected.points_scored += 1;
    expected.destroyed_saucers_small += 2;
    expected.destroyed_saucers_large += 3;
    expected.destroyed_asteroids_small += 4;
    expected.destroyed_asteroids_medium += 5;
    expected.destroyed_asteroids_large += 6;
    expected.shots_fired += 7;
    expected.shots_hit += 8;
    expected.waves_completed += 9;
    expected.powerups_collected += 10;
    expected.games_completed += 11;
    expected.phaze_use_count += 12;
    expected.time_played += 13.5f;
    ExpectSame(sum, expected);
}

}  // namespace

namespace {

TEST(CounterSetVisitTest, EveryCounterIsVisitedOnceWithItsKeyAndValue) {
    CounterSet cs;
    cs.shots_hit = 7;
    cs.phaze_use_count = 2;
    cs.time_played = 12.5f;
    // A double holds both the integer counters and the 12.5 exactly, so the values can be compared
    // for equality.
    std::vector<std::pair<std::string, double>> seen;
    cs.ForEachCounter([&seen](const char* key, double value) { seen.emplace_back(key, value); });
    ASSERT_EQ(seen.size(), 13u);
    // Of the visiting order only the ends are fixed: points first, time last.
    EXPECT_EQ(seen.front().first, CounterSet::s_PointsScored);
    EXPECT_EQ(seen.back(), (std::pair<std::string, double>{CounterSet::s_TimePlayed, 12.5}));
    // Building a map drops repeated keys, so a size still at 13 proves that all of them differ.
    std::map<std::string, double> byKey(seen.begin(), seen.end());
    EXPECT_EQ(byKey.size(), 13u) << "no key twice";
    EXPECT_EQ(byKey[CounterSet::s_ShotsHit], 7.0);
    EXPECT_EQ(byKey[CounterSet::s_PhazeUseCount], 2.0);
}

}  // namespace
