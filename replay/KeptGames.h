#pragma once

#include <string>

// The kept games a screen can offer to watch, found in the data folder's replay folder. Every answer is
// a path of a file that exists now, or "" when there is none to offer (no data folder, nothing kept, or a
// run that cannot show a replay: ReplayHooks::Watch unset).
namespace replay {

// The best kept game of the mode chosen now (the settings' game and view mode, as the score tables are),
// or with `daily` of the daily challenge in that view (the latest day's).
std::string BestGameOfMode(bool daily = false);
// The game this run finished last, when it was kept and scored `score` (the score screen's new entry).
std::string LastGameScoring(int score);

// The day of the daily challenge this run finished last, when that game ended (not abandoned) scoring
// `score`; -1 otherwise. The score screen then shows the day's own table.
int LastDailyScoring(int score);

}  // namespace replay
