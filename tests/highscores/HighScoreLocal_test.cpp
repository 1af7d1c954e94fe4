/*
 * Checks how HighScoreLocal ranks, stores and reports scores, using preferences and the captured
 * error stream. The fixture selects a game and view mode and drops the loaded table; tests then
 * write slots straight into Prefs or call RecordThisScore, and read back by rank. Storage runs
 * opposite to rank: slot 99 holds the best score, which GetScore(0) returns. Reports are judged by
 * their logged text, so the development-run flag is set before a score is recorded.
 */
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "fixture/EngineFixture.h"
#include "game/CounterSet.h"
#include "game/STATE.h"
#include "highscores/GlobalHighScoreTable.h"
#include "highscores/HighScoreLocal.h"
#include "online/OnlineServices.h"
#include "settings/ProductConfiguration.h"
#include "settings/SETTINGS.h"

#include <memory>
#include <string>
#include <vector>

using engine::Prefs;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

class HighScoreLocalTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        OnlineServices::DevelopmentRun = true;  // an offline development run logs what it would have posted
        SetModes(ZunnGameMode::ARCADE, ZunnViewMode::BASIC);
    }
    // Writes the modes straight to Prefs, bypassing the SETTINGS setters, so the table held for
    // the former mode has to be dropped by hand with Reload.
    static void SetModes(ZunnGameMode game, ZunnViewMode view) {
        Prefs::SetInt(SETTINGS::s_ZunnGameMode, static_cast<int>(game));
        Prefs::SetInt(SETTINGS::s_ZunnViewMode, static_cast<int>(view));
        HighScoreLocal::Reload();
    }
    // Fills the slots in rising order, as the table itself stores them: a lowest of 1200 puts 1200
    // in slot 0 and 1200 + 10 * 99 = 2190 in slot 99. It does not reload, so a test that has
    // already used this table must do so.
    static void StoreTable(const std::string& prefix, int lowest) {
        for (int i = 0; i < HighScoreLocal::MAXSCORES; ++i) Prefs::SetInt(prefix + "-" + std::to_string(i), lowest + 10 * i);
    }
    // What RecordThisScore hands on, as logged in an offline development run.
    static std::string RecordAndCaptureLog(int score) {
        STATE::score = score;
        CaptureStderr();
        HighScoreLocal::RecordThisScore(score);
        return GetCapturedStderr();
    }
};

TEST_F(HighScoreLocalTest, AFirstScoreTakesTheTopSlotAndIsFlushed) {
    // SetUp has just written the modes; saving here means the later check for unsaved changes
    // speaks for RecordThisScore alone.
    ASSERT_TRUE(Prefs::Save());
    HighScoreLocal::RecordThisScore(500);
    EXPECT_EQ(HighScoreLocal::GetScore(0), 500);
    EXPECT_EQ(HighScoreLocal::GetScore(1), 0);
    EXPECT_EQ(HighScoreLocal::HighScoresZunnBasic().back(), 500);
    EXPECT_EQ(HighScoreLocal::HighScoresZunnBasic().size(), 100u);
    EXPECT_EQ(Prefs::GetInt("hszunnbasic-99", -1), 500);
    EXPECT_EQ(Prefs::GetInt("hszunnbasic-0", -1), 0);
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    for (int n : {-1, 100, 1000}) EXPECT_EQ(HighScoreLocal::GetScore(n), 0) << n;
}

TEST_F(HighScoreLocalTest, NoScoreChangesNothingAndReportsNothing) {
    // Saved first for the sake of both checks at the end: a write left pending shows as an unsaved
    // change, a flushed one as the best slot's key.
    ASSERT_TRUE(Prefs::Save());
    for (int score : {0, -5}) {
        const std::string log = RecordAndCaptureLog(score);
        EXPECT_EQ(log, "");
    }
    EXPECT_FALSE(Prefs::HasKey("hszunnbasic-99"));
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
}

TEST_F(HighScoreLocalTest, AFullTableKeepsTheHundredBestDuplicatesIncluded) {
    StoreTable("hszunnbasic", 1200);  // 1200, 1210, ... 2190
    HighScoreLocal::RecordThisScore(1200);
    EXPECT_EQ(HighScoreLocal::HighScoresZunnBasic().front(), 1200);
    EXPECT_EQ(HighScoreLocal::GetScore(99), 1200);

    HighScoreLocal::RecordThisScore(1201);
    EXPECT_EQ(HighScoreLocal::GetScore(99), 1201);
    HighScoreLocal::RecordThisScore(2190);  // equal to the best: kept beside it
    EXPECT_EQ(HighScoreLocal::GetScore(0), 2190);
    EXPECT_EQ(HighScoreLocal::GetScore(1), 2190);
    // The second 2190 cost the lowest entry, 1201, so 1210 moves down to the last rank and into
    // slot 0.
    EXPECT_EQ(HighScoreLocal::GetScore(99), 1210);
    EXPECT_EQ(Prefs::GetInt("hszunnbasic-0"), 1210);
    EXPECT_EQ(Prefs::GetInt("hszunnbasic-98"), 2190);
}

TEST_F(HighScoreLocalTest, AStoredTableOutOfOrderIsSortedWhenLoaded) {
    // The 70 is stored before the 10 and the other 96 slots are unset. Sorted, the table ends in
    // 10, 30, 70, and rank 3 is a zero.
    const int stored[] = {30, 0, 70, 10};
    for (int i = 0; i < 4; ++i) Prefs::SetInt("hszunnbasic-" + std::to_string(i), stored[i]);
    EXPECT_EQ(HighScoreLocal::GetScore(0), 70);
    EXPECT_EQ(HighScoreLocal::GetScore(1), 30);
    EXPECT_EQ(HighScoreLocal::GetScore(2), 10);
    EXPECT_EQ(HighScoreLocal::GetScore(3), 0);
}

TEST_F(HighScoreLocalTest, EachModeHasItsPrefixLeaderboardAndTable) {
    ProductConfiguration::EnableSkarvers = true;
    struct Case {
        ZunnGameMode game;
        ZunnViewMode view;
        const char*  prefix;
        const char*  leaderboard;
    };
    const Case cases[] = {
        {ZunnGameMode::ARCADE, ZunnViewMode::BASIC, "hszunnbasic", "zunn_basic_high_scores"},
        {ZunnGameMode::ARCADE, ZunnViewMode::THIRD, "hszunnthird", "zunn_third_high_scores"},
        {ZunnGameMode::SKARVERS, ZunnViewMode::BASIC, "hsskarversbasic", ""},
        {ZunnGameMode::SKARVERS, ZunnViewMode::THIRD, "hsskarversthird", ""},
    };
    int best = 1000;
    // The best slots get 1001 to 1004, one value per mode, and the second loop counts through them
    // again, so a table read under the wrong prefix shows.
    for (const Case& c : cases) Prefs::SetInt(std::string(c.prefix) + "-99", ++best);
    best = 1000;
    for (const Case& c : cases) {
        SetModes(c.game, c.view);
        EXPECT_EQ(HighScoreLocal::PrefixToUse(), c.prefix);
        EXPECT_EQ(HighScoreLocal::LeaderboardID(), c.leaderboard);
        EXPECT_EQ(HighScoreLocal::PPKey_ZunnScoreBasic(7), std::string(c.prefix) + "-7");
        EXPECT_EQ(HighScoreLocal::GetScore(0), ++best) << c.prefix;
    }
}

TEST_F(HighScoreLocalTest, SwitchingTheViewThroughTheSettingsShowsTheOtherTable) {
    StoreTable("hszunnthird", 5000);
    HighScoreLocal::RecordThisScore(700);
    // No Reload here, unlike in SetModes: the setter alone has to bring in the other table, whose
    // best is 5000 + 990 = 5990.
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    EXPECT_EQ(HighScoreLocal::GetScore(0), 5990);
    HighScoreLocal::RecordThisScore(9000);
    EXPECT_EQ(Prefs::GetInt("hszunnthird-99"), 9000);
    EXPECT_EQ(Prefs::GetInt("hszunnbasic-99"), 700);
}

TEST_F(HighScoreLocalTest, ClearAllEmptiesAndPersistsTheTable) {
    HighScoreLocal::RecordThisScore(8000);
    HighScoreLocal::RecordThisScore(300);
    HighScoreLocal::ClearAll();
    for (int n = 0; n < HighScoreLocal::MAXSCORES; ++n) ASSERT_EQ(HighScoreLocal::GetScore(n), 0);
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    // Restarting and reloading makes the zeros come from storage. The -1 default further down
    // tells a stored 0 from a key that was removed.
    RestartEngine();
    HighScoreLocal::Reload();
    EXPECT_EQ(HighScoreLocal::GetScore(0), 0);
    EXPECT_EQ(Prefs::GetInt("hszunnbasic-99", -1), 0);
}

TEST_F(HighScoreLocalTest, ScoresSurviveARestart) {
    HighScoreLocal::RecordThisScore(4321);
    RestartEngine();
    HighScoreLocal::Reload();
    EXPECT_EQ(HighScoreLocal::GetScore(0), 4321);
}

TEST_F(HighScoreLocalTest, OnlyScoresFromTwoThousandGoToTheGlobalServiceWithThisGamesRecord) {
    // These values reappear in the report's Wave and Extra fields, and the 12.7 seconds as
    // Time:12, cut rather than rounded.
    STATE::wave = 3;
    STATE::PowerupsThisGame = 2;
    STATE::PowerupsHighwater = 1;
    STATE::cs_thisgame().time_played = 12.7f;
    STATE::cs_alltime().games_completed = 5;

    EXPECT_EQ(RecordAndCaptureLog(1999), "");
    EXPECT_EQ(HighScoreLocal::GetScore(0), 1999);  // recorded locally all the same
    EXPECT_EQ(RecordAndCaptureLog(2000),
              std::string(GlobalHighScoreTable::s_NotConfigured) +
                  "Score:2000 | Time:12 | Wave:3 | Extra:PowerupCount:2/PowerupHighwater:1/TotalPlays:5\n");

    StoreTable("hszunnbasic", 100000);  // a score that misses the table is still reported
    // The earlier records loaded the table, so without this the 2500 would enter the old one above
    // 2000 and not miss.
    HighScoreLocal::Reload();
    EXPECT_NE(RecordAndCaptureLog(2500).find("Score:2500"), std::string::npos);
}

// ---- where the last game landed ----

TEST_F(HighScoreLocalTest, TheNewEntrysRankCountsTheBetterScoresAndTiesTakeTheBestPlace) {
    constexpr int kNone = HighScoreLocal::NoNewEntry;
    struct Case { std::vector<int> earlier; int score; int rank; };
    const Case cases[] = {
        {{}, 500, 0},                        // a first score is the best
        {{900, 300}, 500, 1},                // between two
        {{900, 300}, 100, 2},                // below all, the table has room
        {{900, 500, 300}, 500, 1},           // tied with one: shown at the better place
        {{900}, 0, kNone},                   // no score, no entry
    };
    for (const Case& c : cases) {
        // Each case starts from an empty table. The earlier scores are recorded too, so the mark
        // they leave must be replaced or, for a score of 0, cleared.
        HighScoreLocal::ClearAll();
        for (int s : c.earlier) HighScoreLocal::RecordThisScore(s);
        HighScoreLocal::RecordThisScore(c.score);
        EXPECT_EQ(HighScoreLocal::NewEntryRank(), c.rank) << c.score;
        if (c.rank != kNone) {
            EXPECT_EQ(HighScoreLocal::GetScore(c.rank), c.score);
        }
    }

    StoreTable("hszunnbasic", 1000);  // full, the lowest 1000
    HighScoreLocal::Reload();
    HighScoreLocal::RecordThisScore(1500);
    // Better than 1500 are 1510 to 1990, 49 entries; the stored 1500 does not count, so the
    // newcomer takes rank 49. The 1000 drops out, the lowest becomes 1010, and the next score of
    // 1000 misses.
    EXPECT_EQ(HighScoreLocal::NewEntryRank(), 49);
    HighScoreLocal::RecordThisScore(1000);
    EXPECT_EQ(HighScoreLocal::NewEntryRank(), kNone) << "a game that misses the table clears the last one's mark";
}

TEST_F(HighScoreLocalTest, TheNewEntryIsForgottenWhenTheTableIsErasedOrAnotherModesIsLoaded) {
    HighScoreLocal::RecordThisScore(700);
    ASSERT_EQ(HighScoreLocal::NewEntryRank(), 0);
    HighScoreLocal::ClearAll();
    EXPECT_EQ(HighScoreLocal::NewEntryRank(), HighScoreLocal::NoNewEntry);

    HighScoreLocal::RecordThisScore(700);
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    EXPECT_EQ(HighScoreLocal::NewEntryRank(), HighScoreLocal::NoNewEntry) << "the rank named a row of the other table";
}

class IOSPlatform : public engine::HeadlessPlatform {
public:
    std::string PlatformName() const override { return ProductConfiguration::s_IOSPlatformName; }
};

TEST_F(HighScoreLocalTest, ThePlatformLeaderboardIsAskedOnIOSInModesThatHaveOne) {
    // 100 lies under the 2000 needed for a global report, so any text logged in this test comes
    // from the platform leaderboard.
    EXPECT_EQ(RecordAndCaptureLog(100), "");  // not iOS: no leaderboard at all
    engine::Platform::Set(std::make_unique<IOSPlatform>());
    // The engine has no leaderboard service yet, so signing in fails; that it was tried is what counts.
    EXPECT_EQ(RecordAndCaptureLog(100), "Failed to authenticate\n");
    ProductConfiguration::EnableSkarvers = true;
    SetModes(ZunnGameMode::SKARVERS, ZunnViewMode::BASIC);
    EXPECT_EQ(RecordAndCaptureLog(100), "");
}

}  // namespace
