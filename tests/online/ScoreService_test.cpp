/*
 * Tests the posting of finished games and the fetching and caching of the global best score,
 * against a loopback server. Posts go to "/logscore" and fetches to "/getbestx"; both complete
 * while frames run, so the tests poll with RunUntil for what should happen and run a few extra
 * frames for what should not. The cache in GlobalHighScoreTable links the two directions: a fetch
 * fills it and a completed post clears it.
 */
#include "tests/online/OnlineFixture.h"

#include "highscores/highscores.h"

#include "engine/net/Net.h"
#include "engine/prefs/Prefs.h"

#include <atomic>

namespace {

using Request  = testing_support::HttpTestServer::Request;
using Response = testing_support::HttpTestServer::Response;

class ScoreServiceTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        GlobalHighScoreTable::BASEURL = Base();
        // A GET is answered with the current best_, so changing that string changes the next
        // fetch. A POST gets an empty default answer, which is enough for it to complete.
        server_.SetHandler([this](const Request& r) {
            Response answer;
            if (r.method == "GET") answer.body = best_;
            return answer;
        });
    }
    // Posts reach the same server, so counting fetches needs the GETs picked out.
    std::vector<Request> Fetches() const {
        std::vector<Request> gets;
        for (const auto& r : server_.Requests())
            if (r.method == "GET") gets.push_back(r);
        return gets;
    }
    GlobalHighScoreEntry Mode(const std::string& id) const {
        GlobalHighScoreEntry e;
        e.ModeID = id;
        return e;
    }
    // Only the score is well formed. The wave "x" is read as 0, and the comment with its extra
    // colon comes out empty.
    std::string best_ = "Score:900 | Wave:x | Comment:a:b";
};

TEST_F(ScoreServiceTest, OnlyGamesOfTwoThousandPointsArePostedWithTheSharedFields) {
    STATE::wave = 7;
    // One point below the limit: 1999 sends nothing, 2000 is posted.
    STATE::score = 1999;
    HighScoreLocal::RecordThisScore(1999);
    RunRealFrames(10);
    EXPECT_TRUE(Posts("/logscore").empty());

    STATE::score = 2000;
    HighScoreLocal::RecordThisScore(2000);
    ASSERT_TRUE(RunUntil([&] { return Posts("/logscore").size() == 1; }));
    const Fields fields = DecodeForm(Posts("/logscore")[0].body);
    EXPECT_EQ(Names(fields), (std::vector<std::string>{"gameid", "platform", "builddate", "userid", "appevent"}));
    EXPECT_EQ(Field(fields, "gameid"), std::string(AppEventHelper::s_DefaultPackageIdentifier) + "-" + HighScoreLocal::PrefixToUse());
    // rfind with position 0 tests for a prefix. What follows the powerup count is left open.
    EXPECT_EQ(Field(fields, "appevent").rfind("Score:2000 | Wave:7 | Extra:PowerupCount:", 0), 0u) << Field(fields, "appevent");
}

TEST_F(ScoreServiceTest, TheBestIsFetchedOncePerModeHoweverOftenItIsAsked) {
    std::optional<GlobalHighScoreEntry> best;
    // The first call finds nothing cached and returns no value; the best appears in a later frame.
    // Asking again in every frame until then must not start further fetches.
    ASSERT_TRUE(RunUntil([&] {
        best = GlobalHighScoreTable::GetGlobalHighScore(Mode("hszunnbasic"));
        return best.has_value();
    }));
    RunRealFrames(10);
    for (int i = 0; i < 10; ++i) GlobalHighScoreTable::GetGlobalHighScore(Mode("hszunnbasic"));
    ASSERT_EQ(Fetches().size(), 1u);
    EXPECT_EQ(Fetches()[0].target, "/getbestx?gameid=" + std::string(AppEventHelper::s_DefaultPackageIdentifier) + "-hszunnbasic");
    EXPECT_EQ(best->Score, 900);
    EXPECT_EQ(best->Wave, 0);
    EXPECT_EQ(best->Comment, "");
    EXPECT_EQ(best->ModeID, "hszunnbasic");

    GlobalHighScoreTable::GetGlobalHighScore(Mode("other mode"));
    ASSERT_TRUE(RunUntil([&] { return Fetches().size() == 2; }));
    // The space in the mode's id is sent as an underscore.
    EXPECT_EQ(Fetches()[1].target, "/getbestx?gameid=" + std::string(AppEventHelper::s_DefaultPackageIdentifier) + "-other_mode");
}

TEST_F(ScoreServiceTest, ACompletedPostDropsTheCachedBestSoItIsFetchedAgain) {
    // Fills the cache first, so that there is an entry for the post to drop.
    ASSERT_TRUE(RunUntil([&] { return GlobalHighScoreTable::GetGlobalHighScore(Mode("m")).has_value(); }));
    GlobalHighScoreTable::ReportScore(GlobalHighScoreEntry("m", 5000, 60.0f, 3, ""));
    EXPECT_TRUE(GlobalHighScoreTable::Bests().count(GlobalHighScoreTable::MakeGameID("m"))) << "kept until the post completes";
    ASSERT_TRUE(RunUntil([&] { return GlobalHighScoreTable::Bests().empty(); }));
    // The empty comment is left out of the text, and the time of 60.0f is written as 60.
    EXPECT_EQ(Field(DecodeForm(Posts("/logscore")[0].body), "appevent"), "Score:5000 | Time:60 | Wave:3");
    best_ = "Score:5000";
    std::optional<GlobalHighScoreEntry> best;
    ASSERT_TRUE(RunUntil([&] {
        best = GlobalHighScoreTable::GetGlobalHighScore(Mode("m"));
        return best.has_value();
    }));
    EXPECT_EQ(best->Score, 5000);
    // One fetch before the post and one after it.
    EXPECT_EQ(Fetches().size(), 2u);
}

TEST_F(ScoreServiceTest, FailingOrHostileServersChangeNothingVisible) {
    struct Case {
        const char* what;
        Response    answer;
        bool        unreachable;
        // A failed fetch leaves no best. A successful answer with unusable text does give one,
        // with a score of 0.
        int         expectedScore;  // -1: no best at all
    };
    Response fail;
    fail.status = 500;
    fail.reason = "Internal Server Error";
    // A plausible score in an error answer, which shows that the status decides and the body isn't
    // used.
    fail.body   = "Score:999999";
    Response slow;
    slow.neverAnswer = true;
    Response huge;
    // 2 << 20 is 2,097,152 digits. Such a body counts as a failed fetch, so no best comes of it.
    huge.body = std::string(2 << 20, '7');
    Response garbage;
    garbage.body = std::string("\x01\xff | :: | Score | Score:abc:1 | \0\0", 32);
    const Case cases[] = {{"refused connection", {}, true, -1},
                          {"server error", fail, false, -1},
                          {"slow server", slow, false, -1},
                          {"huge body", huge, false, -1},
                          {"garbage body", garbage, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what the previous case cached. It also clears the address, so it has to come
        // before BASEURL is set below.
        GlobalBests::Get() = GlobalBests{};  // nothing fetched yet, no address
        // The handler captures this copy by value, so the answer it gives doesn't depend on the
        // loop's variable.
        const Response answer = c.answer;
        server_.SetHandler([answer](const Request&) { return answer; });
        // For the refused connection the address names a port on which nothing listens.
        GlobalHighScoreTable::BASEURL = c.unreachable ? "http://127.0.0.1:" + std::to_string(testing_support::HttpTestServer::UnusedPort()) + "/" : Base();
        const long before = NextFrame();
        for (int i = 0; i < 60; ++i) {
            GlobalHighScoreTable::GetGlobalHighScore(Mode("m"));
            RunRealFrames(1);
        }
        EXPECT_EQ(NextFrame() - before, 60) << "every frame ran";
        const auto best = GlobalHighScoreTable::GetGlobalHighScore(Mode("m"));
        if (c.expectedScore < 0) EXPECT_FALSE(best.has_value());
        else {
            ASSERT_TRUE(best.has_value());
            EXPECT_EQ(best->Score, c.expectedScore);
        }
    }
    engine::Net::Shutdown();  // drops the request the slow server still holds
}

TEST_F(ScoreServiceTest, ALocalBestAboveTheGlobalOneIsReportedRetroactivelyOnce) {
    // Stores 60000 in the last slot and 0 in the others. Reload sorts the scores, which is why
    // GetScore(0) then finds it.
    for (int i = 0; i < HighScoreLocal::MAXSCORES; ++i)
        engine::Prefs::SetInt(HighScoreLocal::PrefixToUse() + "-" + std::to_string(i), i == HighScoreLocal::MAXSCORES - 1 ? 60000 : 0);
    HighScoreLocal::Reload();
    ASSERT_EQ(HighScoreLocal::GetScore(0), 60000);
    best_ = "Score:50000";
    ASSERT_TRUE(RunUntil([&] {
        // Called again in every round because the comparison needs the fetched best: once 50000
        // has arrived, the local 60000 is above it and gets posted.
        highscores::UpdateCheckGlobalHighScoreTable();
        return !Posts("/logscore").empty();
    }));
    RunRealFrames(20);
    // The local score is still the higher one in these calls, yet the count must stay at one.
    for (int i = 0; i < 20; ++i) highscores::UpdateCheckGlobalHighScoreTable();
    ASSERT_EQ(Posts("/logscore").size(), 1u);
    EXPECT_EQ(Field(DecodeForm(Posts("/logscore")[0].body), "appevent"), "Score:60000 | Comment:RetroactivelyReported");
}

TEST_F(ScoreServiceTest, OfflineAndDevelopmentRunsSendNothing) {
    // The address is still set here, so it is the flag alone that holds the post back.
    OnlineServices::DevelopmentRun = true;
    GlobalHighScoreTable::ReportScore(GlobalHighScoreEntry("m", 5000, 0.0f, 0, ""));
    RunRealFrames(10);
    EXPECT_TRUE(Posts("/logscore").empty());
    // The flag is static and goes back to false before the second half, where the empty address
    // has to do the blocking.
    OnlineServices::DevelopmentRun = false;
    GlobalHighScoreTable::BASEURL().clear();
    GlobalHighScoreTable::ReportScore(GlobalHighScoreEntry("m", 5000, 0.0f, 0, ""));
    EXPECT_FALSE(GlobalHighScoreTable::GetGlobalHighScore(Mode("m")).has_value());
    RunRealFrames(10);
    EXPECT_EQ(server_.RequestCount(), 0u);
    // With an empty base, just the page name is left.
    EXPECT_EQ(GlobalHighScoreTable::GetAllScoresURL(), "getallum");
}

}  // namespace
