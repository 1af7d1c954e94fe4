#pragma once

#include "highscores/GlobalHighScoreEntry.h"

#include <string>

// The client of the global score service. The service's base address is a setting, empty until one
// is configured; with no address nothing is sent.
class GlobalHighScoreTable {
public:
    static std::string BASEURL;  // "https://.../", the paths are appended

    // Posts a finished game's record; a score of 0 or less is never posted.
    static void ReportScore(const GlobalHighScoreEntry& entry);

    static void ResetForTests();

    static constexpr const char* s_NotConfigured =
        "GlobalHighScoreTable.ReportScore(): no score service address is set; not sent: ";
};
