#pragma once

#include <string>

// The game's telemetry events. Events go to the event-logging service whose address is a setting;
// with no address set (as in this build) nothing is sent and the calls return at once.
class AppEventHelper {
public:
    static std::string EventServiceAddress;  // "" = no service: nothing is sent

    static void ApplicationLaunched();
    static void LogEventSimple(const std::string& eventText);
    static void HighScoresErasedAllLocalScores(const std::string& tablePrefix, int bestScore);

    static bool IsConfigured() { return !EventServiceAddress.empty(); }
    static void ResetForTests() { EventServiceAddress.clear(); }
};
