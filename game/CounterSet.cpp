/*
 * Loads, stores, lists and sums the play counters through one table that pairs each integer field
 * with its key. Read, Write, ForEachCounter and Add loop over that table and then handle
 * time_played by hand, so a new integer counter needs one more row, while another float needs its
 * own line in all four. The prefix is used only for storage; visitors get the bare key.
 */
#include "game/CounterSet.h"

#include "engine/prefs/Prefs.h"

#include <climits>
#include <cstdint>

using engine::Prefs;

namespace {

struct IntCounter {
    // A pointer to member names a field without an object, so Add can apply one row to both sets.
    int CounterSet::*field;
    const char*      key;
};

// The integer counters in their order; time_played, the one float, is handled beside them.
constexpr IntCounter kIntCounters[] = {
    {&CounterSet::points_scored, CounterSet::s_PointsScored},
    {&CounterSet::destroyed_saucers_small, CounterSet::s_DestroyedSaucersSmall},
    {&CounterSet::destroyed_saucers_large, CounterSet::s_DestroyedSaucersLarge},
    {&CounterSet::destroyed_asteroids_small, CounterSet::s_DestroyedAsteroidsSmall},
    {&CounterSet::destroyed_asteroids_medium, CounterSet::s_DestroyedAsteroidsMedium},
    {&CounterSet::destroyed_asteroids_large, CounterSet::s_DestroyedAsteroidsLarge},
    {&CounterSet::shots_fired, CounterSet::s_ShotsFired},
    {&CounterSet::shots_hit, CounterSet::s_ShotsHit},
    {&CounterSet::waves_completed, CounterSet::s_WavesCompleted},
    {&CounterSet::powerups_collected, CounterSet::s_PowerupsCollected},
    {&CounterSet::games_completed, CounterSet::s_GamesCompleted},
    {&CounterSet::phaze_use_count, CounterSet::s_PhazeUseCount},
};

// All-time sums saturate instead of wrapping into negative statistics.
int SaturatingSum(int a, int b) {
    // Adding in 64 bits keeps the sum exact until it is clamped: INT_MAX + 1 becomes 2147483648
    // and returns INT_MAX, where an int addition would overflow.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
}

}  // namespace

CounterSet::CounterSet(const std::string& prefix) { Read(prefix); }

void CounterSet::Read(const std::string& prefix) {
    for (const IntCounter& c : kIntCounters) this->*c.field = Prefs::GetInt(prefix + c.key, 0);
    time_played = Prefs::GetFloat(prefix + s_TimePlayed, 0.0f);
}

void CounterSet::Write(const std::string& prefix) const {
    for (const IntCounter& c : kIntCounters) Prefs::SetInt(prefix + c.key, this->*c.field);
    Prefs::SetFloat(prefix + s_TimePlayed, time_played);
}

void CounterSet::ForEachCounter(const std::function<void(const char* key, double value)>& visit) const {
    for (const IntCounter& c : kIntCounters) visit(c.key, this->*c.field);
    visit(s_TimePlayed, time_played);
}

void CounterSet::Add(const CounterSet& other) {
    for (const IntCounter& c : kIntCounters) this->*c.field = SaturatingSum(this->*c.field, other.*c.field);
    time_played += other.time_played;
}
