/*
 * Loads, changes and stores one mode's score table, which stays in memory between calls. Access
 * through HighScoresZunnBasic loads the table on first use, and Reload only forgets it, so the
 * next access reads the store under the prefix current by then. RecordThisScore puts a finished
 * game's score into the table, saves it, and then passes the result on to the platform leaderboard
 * and the global service.
 */
#include "highscores/HighScoreLocal.h"

#include "online/AppEventHelper.h"

#include "engine/prefs/Prefs.h"
#include "game/CounterSet.h"
#include "game/STATE.h"
#include "highscores/GlobalHighScoreEntry.h"
#include "highscores/GlobalHighScoreTable.h"
#include "highscores/HighScoreSocial.h"
#include "settings/ModeBoard.h"
#include "settings/SETTINGS.h"

#include <algorithm>
#include <cmath>

LocalScoreTable& LocalScoreTable::Get() { return engine::Context::Current().Get<LocalScoreTable>(); }

using engine::Prefs;


GlobalHighScoreEntry HighScoreLocal::ThisGamesRecord() {
    const std::string extra = "PowerupCount:" + std::to_string(STATE::PowerupsThisGame) +
                              "/PowerupHighwater:" + std::to_string(STATE::PowerupsHighwater) +
                              "/TotalPlays:" + std::to_string(STATE::cs_alltime().games_completed);
    return GlobalHighScoreEntry(HighScoreLocal::PrefixToUse(), STATE::score,
                                std::trunc(STATE::cs_thisgame().time_played), STATE::wave, extra);
}

void HighScoreLocal::InitOnce() {
    if (initialized) return;
    initialized = true;
    _HighScoresZunnBasic().assign(MAXSCORES, 0);
    for (int i = 0; i < MAXSCORES; ++i) _HighScoresZunnBasic()[static_cast<size_t>(i)] = Prefs::GetInt(PPKey_ZunnScoreBasic(i), 0);
    // GetScore and RecordThisScore rely on ascending order, so the slots are sorted whatever order
    // the store held them in.
    SortHighScores();
}

// Must run after a mode change before the table is used again: the keys follow the current prefix,
// while the vector keeps the scores of the mode it was loaded under. Nothing is written here.
void HighScoreLocal::Reload() {
    _HighScoresZunnBasic().clear();
    initialized = false;
    newEntryRank_ = NoNewEntry;
}

std::vector<int>& HighScoreLocal::HighScoresZunnBasic() {
    InitOnce();
    return _HighScoresZunnBasic;
}

int HighScoreLocal::GetScore(int n) {
    if (n < 0 || n >= MAXSCORES) return 0;  // past the table reads as no score
    // The best score sits in the last slot, so n = 0 reads slot 99 and n = 99 reads slot 0.
    return HighScoresZunnBasic()[static_cast<size_t>(MAXSCORES - 1 - n)];
}

std::string HighScoreLocal::PPKey_ZunnScoreBasic(int i) { return PrefixToUse() + "-" + std::to_string(i); }
std::string HighScoreLocal::PrefixToUse() { return ModeBoard::Current().prefix; }
std::string HighScoreLocal::LeaderboardID() { return ModeBoard::Current().leaderboard; }

void HighScoreLocal::SortHighScores() { std::sort(_HighScoresZunnBasic().begin(), _HighScoresZunnBasic().end()); }

void HighScoreLocal::Write() {
    const std::vector<int>& table = HighScoresZunnBasic();
    for (int i = 0; i < MAXSCORES; ++i) Prefs::SetInt(PPKey_ZunnScoreBasic(i), table[static_cast<size_t>(i)]);
    Prefs::Save();
}

void HighScoreLocal::ClearAll() {
    // Comes before the fill, while GetScore(0) still returns the best score about to go.
    AppEventHelper::HighScoresErasedAllLocalScores(PrefixToUse(), GetScore(0));
    std::vector<int>& table = HighScoresZunnBasic();
    std::fill(table.begin(), table.end(), 0);
    newEntryRank_ = NoNewEntry;
    Write();
}

void HighScoreLocal::RecordThisScore(int score) {
    newEntryRank_ = NoNewEntry;  // a game that enters nothing leaves no earlier game's mark behind
    if (score <= 0) return;
    std::vector<int>& table = HighScoresZunnBasic();
    // The front is the lowest kept score, so a full table drops that one, and a score that only
    // equals it does not enter.
    if (table.front() < score) {
        table.front() = score;
        SortHighScores();
        Write();
        // Counts the slots above the last equal score. With 500, 700, 700, 900 at the end and a
        // new 700, upper_bound points at 900 and the rank is 1.
        newEntryRank_ = static_cast<int>(table.end() - std::upper_bound(table.begin(), table.end(), score));
    }
    HighScoreSocial::AuthenticateAndReportScore(score, LeaderboardID());
    const GlobalHighScoreEntry record = ThisGamesRecord();
    if (record.Score >= MinimumGlobalScore) GlobalHighScoreTable::ReportScore(record);
}
