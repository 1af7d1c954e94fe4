#pragma once

#include <string>

// Scores to the leaderboard service of the device platform. Only iOS has one; everywhere else each
// operation returns at once. Every operation signs the local user in again; outcomes are only logged.
// An empty leaderboard id means there is no leaderboard (the campaign).
class HighScoreSocial {
public:
    static void AuthenticateOnly();
    static void ProcessAuthentication(bool success);
    static void AuthenticateAndReportScore(long score, const std::string& leaderboardid);
    static void DoReportScore(long score, const std::string& leaderboardid);
    static void AuthenticateAndShowLeaderboardUI(const std::string& leaderboardid);

private:
    static bool Authenticate();
    static bool ReportToPlatform(long score, const std::string& leaderboardid);
};
