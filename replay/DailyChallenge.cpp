#include "replay/DailyChallenge.h"

namespace replay {

int DayOf(std::time_t utcSeconds) {
    const long long s = static_cast<long long>(utcSeconds);
    return static_cast<int>((s >= 0 ? s : s - 86399) / 86400);
}

int TodayUtc() { return DayOf(std::time(nullptr)); }

uint64_t DaySeed(int day) {
    // splitmix64 of the day, so neighbouring days start far apart.
    uint64_t z = static_cast<uint64_t>(static_cast<int64_t>(day)) * 0x9E3779B97F4A7C15ull + 0xD1B54A32D192ED03ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace replay
