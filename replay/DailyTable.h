#pragma once

#include <vector>

// The daily challenge's own local table: the day's best scores, highest first, in the store under
// "DailyTable-<day>-<slot>" (day: days since 1970, UTC; slots 0..kSlots-1). A new day starts empty.
namespace replay {

class DailyTable {
public:
    static constexpr int kSlots = 10;
    static std::vector<int> Scores(int day);
    static void Record(int day, int score);  // kept when it beats the lowest of a full table
    static int  Best(int day);                // 0 when the day has none
};

}  // namespace replay
