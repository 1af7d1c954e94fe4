#include "highscores/GlobalHighScoreTable.h"

#include <cstdio>

std::string GlobalHighScoreTable::BASEURL;

void GlobalHighScoreTable::ReportScore(const GlobalHighScoreEntry& entry) {
    if (entry.Score <= 0) return;
    if (BASEURL.empty()) {
        std::fprintf(stderr, "%s%s\n", s_NotConfigured, entry.GetWireRepresentation().c_str());
        return;
    }
    // Posting to a configured service is the online client's work; until it lands, nothing is sent.
    std::fprintf(stderr, "GlobalHighScoreTable.ReportScore(): posting is not available in this build; not sent: %s\n",
                 entry.GetWireRepresentation().c_str());
}

void GlobalHighScoreTable::ResetForTests() { BASEURL.clear(); }
