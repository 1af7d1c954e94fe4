#pragma once

#include "server/ScoreStore.h"

#include <string>
#include <vector>

// The score pages for browsers ("getallum": every game id, or one game id's table of rank, score,
// wave, time, date and note) and their JSON twins. Every value from a sender is escaped for where it
// lands; pages are small, static, script-free and fit a phone's width.
class LeaderboardPage {
public:
    static constexpr int kTableRows = 100;

    static std::string Index(const std::vector<GameSummary>& games);
    // `heading`: what the table holds when it is not every ranked score ("verified only", "daily ...").
    static std::string Table(const std::string& gameid, const std::vector<StoredScore>& scores, const std::string& heading = "");
    static std::string GamesJson(const std::vector<GameSummary>& games);
    static std::string ScoresJson(const std::string& gameid, const std::vector<StoredScore>& scores);

    static std::string EscapeHtml(const std::string& text);
    static std::string EscapeJson(const std::string& text);  // the quoted JSON string
    static std::string EscapeQuery(const std::string& text);  // percent-encoding for a link's query value
    static std::string PlayTime(float seconds);               // "7:05", "1:02:03"; "" for 0
    static std::string Date(int64_t secondsSince1970);        // "2024-05-01", UTC
};
