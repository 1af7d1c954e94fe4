/*
 * Keeps each day's scores in a fixed run of engine::Prefs integers, where 0 marks an empty slot.
 * Scores reads them back sorted, Best takes the front of that list, and Record merges a new score
 * into it and rewrites every slot.
 */
#include "replay/DailyTable.h"

#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <functional>
#include <string>

namespace replay {

namespace {

std::string Key(int day, int slot) { return "DailyTable-" + std::to_string(day) + "-" + std::to_string(slot); }

}  // namespace

std::vector<int> DailyTable::Scores(int day) {
    std::vector<int> scores;
    for (int slot = 0; slot < kSlots; ++slot) {
        const int score = engine::Prefs::GetInt(Key(day, slot), 0);
        if (score > 0) scores.push_back(score);
    }
    std::sort(scores.begin(), scores.end(), std::greater<int>());
    return scores;
}

void DailyTable::Record(int day, int score) {
    if (score <= 0) return;
    std::vector<int> scores = Scores(day);
    scores.push_back(score);
    std::sort(scores.begin(), scores.end(), std::greater<int>());
    // With a full table the lowest of the eleven falls off, which may be the new score itself.
    if (scores.size() > static_cast<size_t>(kSlots)) scores.resize(kSlots);
    for (int slot = 0; slot < kSlots; ++slot)
        engine::Prefs::SetInt(Key(day, slot), slot < static_cast<int>(scores.size()) ? scores[static_cast<size_t>(slot)] : 0);
    engine::Prefs::Save();
}

int DailyTable::Best(int day) {
    const std::vector<int> scores = Scores(day);
    return scores.empty() ? 0 : scores.front();
}

}  // namespace replay
