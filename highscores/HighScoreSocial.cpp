/*
 * Signs the local user in and sends a score to the platform leaderboard, logging how each step
 * went. A score passes from AuthenticateAndReportScore to Authenticate and, only after a
 * successful sign-in, through DoReportScore to ReportToPlatform. The outcome ends in the log;
 * callers get nothing back.
 */
#include "highscores/HighScoreSocial.h"

#include "engine/log/Log.h"

#include "settings/ProductConfiguration.h"

#include <cstdio>

void HighScoreSocial::AuthenticateOnly() {
    if (!ProductConfiguration::IsRunningOnIOS()) return;
    ProcessAuthentication(Authenticate());
}

void HighScoreSocial::ProcessAuthentication(bool success) {
    engine::Log::Info("", success ? "Authenticated..." : "Failed to authenticate");
}

void HighScoreSocial::AuthenticateAndReportScore(long score, const std::string& leaderboardid) {
    // Both tests come before the sign-in, so a mode with an empty id never causes one.
    if (!ProductConfiguration::IsRunningOnIOS() || leaderboardid.empty()) return;
    const bool success = Authenticate();
    ProcessAuthentication(success);
    if (success) DoReportScore(score, leaderboardid);
}

void HighScoreSocial::DoReportScore(long score, const std::string& leaderboardid) {
    if (ReportToPlatform(score, leaderboardid))
        engine::Log::Info("", "Reported score " + std::to_string(score) + " successfully");
    else
        engine::Log::Info("", "Failed to report score");
}

void HighScoreSocial::AuthenticateAndShowLeaderboardUI(const std::string& /*leaderboardid*/) {
    if (!ProductConfiguration::IsRunningOnIOS()) return;
    ProcessAuthentication(Authenticate());
}

// The engine offers no platform leaderboard service yet, so signing in and reporting fail (and say so)
// even on iOS.
bool HighScoreSocial::Authenticate() { return false; }
bool HighScoreSocial::ReportToPlatform(long /*score*/, const std::string& /*leaderboardid*/) { return false; }
