#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// The daily challenge: one game a day, the same for every player. Its seed comes from the date alone
// (the UTC day), so two runs on one day play the same rocks and saucers and the next day's differ.
namespace replay {

int      DayOf(std::time_t utcSeconds);   // days since 1970-01-01, UTC
int      TodayUtc();
uint64_t DaySeed(int day);
std::string DayName(int day);             // "2027-01-05"

}  // namespace replay
