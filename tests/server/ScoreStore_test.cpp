/*
 * Exercises the score store through its own interface, with no server in front, and runs the
 * fixture's tests on each database the macro supplies. Scores and events are added and read back
 * to check the ranking, unchanged text, repeats and writers in parallel. Rows from the fixture's
 * Score helper are alike in client and time, which matters because the store takes identical posts
 * close together for one. Two tests do without the fixture: one winds an SQLite file back to
 * earlier schemas and reopens it, the other opens databases that cannot be had.
 */
#include "tests/server/StoreFixture.h"

#include <sqlite3.h>

#include <thread>
#include <vector>

namespace {

using ScoreStoreTest = StoreTest;
SKARVERS_BOTH_STORES(ScoreStoreTest);

TEST_P(ScoreStoreTest, TheBestIsTheHighestRankedScoreAndTheEarlierOfEqualOnes) {
    EXPECT_FALSE(store_->Best("g").has_value());
    // The changed user id does two things: it tells which of the two scores of 5000 came first,
    // and it keeps the second from being taken for a repeat.
    StoredScore first = Score("g", 5000);
    first.userid = "first-poster";
    store_->AddScore(Score("g", 3000));
    store_->AddScore(first);
    store_->AddScore(Score("g", 5000));
    // Neither this score, which is marked as not ranked, nor the 7000 of another game may become
    // the best, though both are higher.
    store_->AddScore(Score("g", 900000, false));
    store_->AddScore(Score("other", 7000));
    const std::optional<StoredScore> best = store_->Best("g");
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->entry.Score, 5000);
    EXPECT_EQ(best->userid, "first-poster");

    std::vector<int> order;
    for (const StoredScore& s : store_->Top("g", 10)) order.push_back(s.entry.Score);
    EXPECT_EQ(order, (std::vector<int>{5000, 5000, 3000})) << "a rejected score is kept but never ranked";
    EXPECT_EQ(store_->Top("g", 2).size(), 2u);
    // The count includes the unranked 900000 beside 5000, 5000 and 3000, but not the other game's
    // row.
    EXPECT_EQ(store_->CountScores("g"), 4);
}

TEST_P(ScoreStoreTest, EveryFieldComesBackAsItWasSentHostileTextIncluded) {
    StoredScore s = Score("g", 4242);
    // Pasted into a statement, this text would close the string and drop the table. It comes back
    // unchanged only if it is handled as data throughout.
    s.platform = "x'); DROP TABLE scores; --";
    s.userid = "\"quoted\" \\ back";
    s.entry = GlobalHighScoreEntry("", 4242, 12.5f, 9, "PowerupCount:2/TotalPlays:3");
    // The escaped bytes are UTF-8 sequences of two and three bytes, so text beyond ASCII is
    // covered along with the markup.
    s.entry.Comment = "<script>alert(1)</script> \xC3\xA9\xE2\x82\xAC";
    s.address = "::1";
    store_->AddScore(s);
    const StoredScore back = store_->Top("g", 1).at(0);
    EXPECT_GT(back.id, 0);
    EXPECT_EQ(back.platform, s.platform);
    EXPECT_EQ(back.userid, s.userid);
    EXPECT_EQ(back.builddate, s.builddate);
    EXPECT_EQ(back.address, s.address);
    EXPECT_EQ(back.entry.GetWireRepresentation(), s.entry.GetWireRepresentation());
    EXPECT_EQ(back.receivedAt, s.receivedAt);
    EXPECT_EQ(store_->CountScores("g"), 1) << "the table survived";
}

TEST_P(ScoreStoreTest, GamesListsEachGameWithRankedScoresByName) {
    // Adding "b" before "a" shows that the list is sorted by name and not by arrival. The game "c"
    // has only an unranked score and must not be listed at all.
    store_->AddScore(Score("b", 10));
    store_->AddScore(Score("a", 30));
    store_->AddScore(Score("b", 20));
    store_->AddScore(Score("c", 99, false));
    const std::vector<GameSummary> games = store_->Games(10);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].gameid, "a");
    EXPECT_EQ(games[1].gameid, "b");
    EXPECT_EQ(games[1].ranked, 2);
    EXPECT_EQ(games[1].best, 20);
}

TEST_P(ScoreStoreTest, EventsAreKeptNewestFirst) {
    // Both events bear the same receipt time, so the time alone cannot decide their order; the one
    // added last has to come first.
    for (const char* text : {"AppLaunched/plays:0", "DeviceSpecifications/gamepads:0"})
        store_->AddEvent({0, "zunn", "Linux(1x1x1)", "20231202-1240", "user-0001", text, "127.0.0.1", 1700000000});
    const std::vector<StoredEvent> events = store_->Events("zunn", 10);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, "DeviceSpecifications/gamepads:0");
    EXPECT_EQ(events[1].event, "AppLaunched/plays:0");
    // An id that merely begins with the same letters is a different game and must find nothing.
    EXPECT_TRUE(store_->Events("zunntv", 10).empty());
}

TEST_P(ScoreStoreTest, ReopeningMigratesNothingTwiceAndASecondStoreSeesTheFirstsWrites) {
    store_->AddScore(Score("g", 1234));
    const int version = store_->SchemaVersion();
    EXPECT_EQ(version, ScoreStore::Migrations().back().version);
    // Opened while the first store is still in use, so it meets a schema that is already up to
    // date and has to leave the version as it is.
    std::unique_ptr<ScoreStore> second = Open();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->SchemaVersion(), version);
    EXPECT_EQ(second->Best("g")->entry.Score, 1234);
    second->AddScore(Score("g", 4321));
    EXPECT_EQ(store_->Best("g")->entry.Score, 4321) << "two server instances on one database share the best";
    EXPECT_EQ(store_->Check(), ScoreStore::Health::Ok);
}

TEST_P(ScoreStoreTest, ScoresAddedFromManyThreadsAreAllKept) {
    constexpr int kThreads = 8, kEach = 40;
    std::vector<std::thread> threads;
    // The thread number is captured by copy, as the loop changes it while the threads run.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Thread 2 writes 2001 to 2040, so no two scores are equal and none is dropped as a
            // repeat. That makes 8 * 40 = 320 rows, the highest being 7 * 1000 + 40 = 7040.
            for (int i = 0; i < kEach; ++i) store_->AddScore(Score("g", t * 1000 + i + 1));
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(store_->CountScores("g"), kThreads * kEach);
    EXPECT_EQ(store_->Best("g")->entry.Score, (kThreads - 1) * 1000 + kEach);
}

TEST_P(ScoreStoreTest, AnIdenticalPostFromOneClientWithinTheWindowIsStoredOnce) {
    const StoredScore s = Score("g", 4000);
    const int64_t id = store_->AddScore(s);
    EXPECT_EQ(store_->AddScore(s), id) << "a retry answers the stored row";
    std::vector<std::thread> threads;
    // No such score exists yet when the six threads start. Looking for an earlier copy and
    // inserting must act as one step, or two threads could both find nothing and both add a row.
    for (int t = 0; t < 6; ++t) threads.emplace_back([&] { store_->AddScore(Score("g", 5000)); });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(store_->CountScores("g"), 2) << "copies sent at once are one post";

    // Each of the three copies differs from the first post in one respect: the client, the time or
    // the record. The later one lies a single second beyond the window. Added to the two rows
    // above they make five.
    StoredScore other = s;
    other.userid = "user-0002";
    StoredScore later = s;
    later.receivedAt += ScoreStore::kRepeatSeconds + 1;
    StoredScore changed = s;
    changed.entry.Extra = "PowerupCount:2";
    for (const StoredScore& distinct : {other, later, changed}) EXPECT_NE(store_->AddScore(distinct), id);
    EXPECT_EQ(store_->CountScores("g"), 5);

    const StoredEvent e{0, "zunn", "Linux(1x1x1)", "20231202-1240", "user-0001", "AppLaunched/plays:0", "127.0.0.1", 1700000000};
    // Events follow the same rule as scores: the second, identical one leaves no row.
    store_->AddEvent(e);
    store_->AddEvent(e);
    EXPECT_EQ(store_->Events("zunn", 10).size(), 1u);
}

// Two earlier schemas reached step 2 by different roads: one with the repeat check's indexes, one with
// the verified-scores table. Both open at the latest step with every table and index.
TEST(ScoreStoreUpgradeTest, AStoreOfEitherEarlierSecondStepUpgradesToTheWholeSchema) {
    // Each case first gets a store at the latest schema and then drops what the earlier one
    // lacked, so no old database files are needed.
    struct Case {
        const char* name;
        const char* undo;  // back from the latest schema to that store's
    } cases[] = {
        {"indexes at step 2", "DROP INDEX verified_daily; DROP TABLE verified_scores;"},
        {"verified scores at step 2", "DROP INDEX scores_client; DROP INDEX events_client;"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        const std::string path = dir / "scores.db";
        std::string error;
        // The returned store is a temporary that is gone by the end of this statement, so it has
        // been closed before the file is edited below.
        ASSERT_TRUE(ScoreStore::Open("sqlite:" + path, error)) << error;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // With the later records deleted the file passes for one at step 2, and the next Open runs
        // the remaining steps. Those must cope with what already exists, since each case still has
        // the objects that the other one lacks.
        const std::string undo = std::string(c.undo) + "DELETE FROM schema_migrations WHERE version > 2;";
        ASSERT_EQ(sqlite3_exec(db, undo.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << c.name;

        std::unique_ptr<ScoreStore> store = ScoreStore::Open("sqlite:" + path, error);
        ASSERT_TRUE(store) << c.name << ": " << error;
        EXPECT_EQ(store->SchemaVersion(), ScoreStore::Migrations().back().version) << c.name;
        sqlite3_stmt* q = nullptr;
        // SQLite lists tables and indexes alike in sqlite_master, so a count of four shows that
        // all of them are there, whichever had been dropped.
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sqlite_master WHERE name IN"
                                         " ('verified_scores', 'verified_daily', 'scores_client', 'events_client')",
                                     -1, &q, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(q, 0), 4) << c.name;
        sqlite3_finalize(q);
        sqlite3_close(db);
    }
}

TEST(ScoreStoreOpenTest, AnUnknownOrUnreachableDatabaseIsAReasonNotACrash) {
    // An unknown scheme, a missing path, a folder that does not exist and a server that cannot be
    // reached each fail at a different point. The timeout in the last address keeps the test from
    // waiting long for a connection.
    const char* urls[] = {"mysql://x", "", "sqlite:", "sqlite:/nonexistent-folder/s.db",
                          "postgresql://nobody@127.0.0.1:1/none?connect_timeout=2"};
    for (const char* url : urls) {
        // Declared anew for every address, so that a reason left by the previous one cannot
        // satisfy the check.
        std::string error;
        EXPECT_FALSE(ScoreStore::Open(url, error)) << url;
        EXPECT_FALSE(error.empty()) << url;
    }
}

}  // namespace
