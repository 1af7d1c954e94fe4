// The game's own score client, in this process, against the real server.
#include "tests/online/OnlineFixture.h"

#include "server/AccessLog.h"
#include "server/ScoreServer.h"
#include "server/ScoreStore.h"
#include "support/TempDir.h"

#include "game/CounterSet.h"
#include "highscores/highscores.h"

namespace {

// Points the game's base URL at a server running in the same process over a SQLite file, so scores
// are posted and fetched over HTTP while the test can look straight into the store.
class HighScoreScreenOnlineTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        std::string error;
        store_ = ScoreStore::Open("sqlite:" + dir_ / "scores.db", error);
        ASSERT_TRUE(store_) << error;
        ServerOptions options;
        // Port 0 lets the system pick a free one, so the base URL can be read only after Bind.
        options.port = 0;
        log_ = std::make_unique<AccessLog>(dir_ / "access.log", 1 << 20);
        server_ = std::make_unique<ScoreServer>(*store_, *log_, options);
        ASSERT_GT(server_->Bind(error), 0) << error;
        server_->Start();
        GlobalHighScoreTable::BASEURL = server_->BaseUrl();
    }
    void TearDown() override {
        server_->Stop();
        OnlineTest::TearDown();
    }
    // Members are destroyed from the last up, so the server goes before the log and store it was
    // given, and the folder goes last.
    testing_support::TempDir     dir_;
    std::unique_ptr<ScoreStore>  store_;
    std::unique_ptr<AccessLog>   log_;
    std::unique_ptr<ScoreServer> server_;
};

TEST_F(HighScoreScreenOnlineTest, AFinishedGameIsRankedAndTheScreenShowsItAsTheGlobalBest) {
    STATE::wave = 5;
    STATE::score = 42000;
    STATE::cs_thisgame().time_played = 400.0f;
    HighScoreLocal::RecordThisScore(42000);
    const std::string gameid = GlobalHighScoreTable::MakeGameID(HighScoreLocal::PrefixToUse());
    // The post arrives some time after the score is recorded, so the test waits for it before
    // reading the store.
    ASSERT_TRUE(RunUntil([&] { return store_->CountScores(gameid) == 1; }));
    EXPECT_EQ(store_->Best(gameid)->entry.Score, 42000);
    EXPECT_EQ(store_->Best(gameid)->entry.Time, 400.0f);

    ASSERT_TRUE(RunUntil([&] {
        // Called again on every pass until the fetched best has arrived.
        highscores::UpdateCheckGlobalHighScoreTable();
        return highscores::ghse().has_value() && highscores::ghse()->Score == 42000;
    }));
    EXPECT_EQ(highscores::ghse->Wave, 5);
    EXPECT_EQ(highscores::ghse->Comment, "") << "the service's best, not a report of the local one";
}

}  // namespace
