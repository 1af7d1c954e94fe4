#include "replay/DailyChallenge.h"

#include <cstdio>

namespace replay {

int DayOf(std::time_t utcSeconds) {
    const long long s = static_cast<long long>(utcSeconds);
    return static_cast<int>((s >= 0 ? s : s - 86399) / 86400);
}

int TodayUtc() { return DayOf(std::time(nullptr)); }

std::string DayName(int day) {
    // The civil date of a day count (proleptic Gregorian calendar), without the C library's time zone.
    const long z = static_cast<long>(day) + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    const long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char text[48];
    std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", y, m, d);
    return text;
}

uint64_t DaySeed(int day) {
    // splitmix64 of the day, so neighbouring days start far apart.
    uint64_t z = static_cast<uint64_t>(static_cast<int64_t>(day)) * 0x9E3779B97F4A7C15ull + 0xD1B54A32D192ED03ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace replay
