#pragma once

#include <string>

// Process-wide switches shared by the online clients (telemetry, score service, message of the day).
class OnlineServices {
public:
    // A development run: nothing is posted, and the clients write what their fetches got to stderr.
    static bool DevelopmentRun;

    static void DevLog(const std::string& line);  // stderr, in a development run only
    static void Log(const std::string& line);     // stderr, always

    static void ResetForTests() { DevelopmentRun = false; }
};
