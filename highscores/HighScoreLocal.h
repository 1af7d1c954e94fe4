#pragma once

#include "engine/context/Context.h"
#include "highscores/GlobalHighScoreEntry.h"

#include <string>
#include <vector>

// The local score table of the current mode as read from the store: the run's (a slot of the current context).
struct LocalScoreTable {
    static LocalScoreTable& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<LocalScoreTable, Member>;

    std::vector<int> _HighScoresZunnBasic{};
    bool initialized = false;
    int newEntryRank_ = -1;  // HighScoreLocal::NoNewEntry
};

// The best scores of this device: one table of MAXSCORES per game and view mode, of which only the
// current mode's is in memory, sorted ascending (slot 0 the lowest kept score, empty slots 0). Each slot
// is persisted as "<prefix>-<slot>". RecordThisScore is the one entry of a finished game's score.
class HighScoreLocal {
public:
    static constexpr int MAXSCORES = 100;
    static constexpr int MinimumGlobalScore = 2000;  // lower scores stay off the global service

    static void InitOnce();
    static void Reload();  // the next access loads the then current mode's table
    static std::vector<int>& HighScoresZunnBasic();
    static int  GetScore(int n);  // n-th best from 0; 0 outside 0..MAXSCORES-1
    static std::string PPKey_ZunnScoreBasic(int i);
    static std::string PrefixToUse();    // "unknown" for a mode without a table
    static std::string LeaderboardID();  // "" for a mode without a platform leaderboard
    static void SortHighScores();
    static void Write();  // every slot, then flush the store
    static void ClearAll();
    static void RecordThisScore(int score);
    // The global record of the game just finished (what RecordThisScore posts from MinimumGlobalScore).
    static GlobalHighScoreEntry ThisGamesRecord();

    // Where the last finished game landed: its rank as GetScore counts (0 the best), or NoNewEntry when
    // it made no entry. Forgotten when the table is reloaded or erased, so it always names a row of the
    // table in memory; among equal scores the new one takes the best of their ranks.
    static constexpr int NoNewEntry = -1;
    static int NewEntryRank() { return newEntryRank_; }


    static constexpr LocalScoreTable::Field<&LocalScoreTable::_HighScoresZunnBasic> _HighScoresZunnBasic{};
    static constexpr LocalScoreTable::Field<&LocalScoreTable::initialized> initialized{};

private:
    static constexpr LocalScoreTable::Field<&LocalScoreTable::newEntryRank_> newEntryRank_{};
};
