/*
 * Plays real headless games with the binary named by SKARVERS_BIN, posts their scores and replay
 * files to a test server over HTTP, and checks which scores end up verified. The check of a replay
 * finishes after its post has been answered, so the tests poll the score API or the store until
 * the result appears. Two games are recorded anew before each test, an ordinary one and a daily
 * one; altered posts are derived from the first. Without the variable the tests are skipped.
 */
#include "tests/server/ServerFixture.h"

#include "replay/ReplayFile.h"
#include "server/ReplayPosts.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

std::string GameBinary() {
    const char* bin = std::getenv("SKARVERS_BIN");
    return bin ? bin : "";
}

struct Game {
    std::string bytes;
    replay::Replay replay;
    // Built from the decoded replay's own result, so record and file agree unless a test changes
    // one of them. The cast drops the fraction, 40.9 seconds becoming 40, because a time such as
    // 12.5 is refused in a record.
    std::string Record() const {  // the score record the game posts beside it
        return "Score:" + std::to_string(replay.result.score) + " | Time:" + std::to_string(static_cast<int>(replay.PlayedSeconds())) +
               " | Wave:" + std::to_string(replay.result.wave);
    }
};

// Runs one game of 40 seconds in its own data directory and loads the file it leaves. A failed run
// or a missing folder gives back a Game without bytes, as the iterator reports through the error
// code instead of throwing. Callers judge the outcome by the decoded values.
Game Play(const std::string& dir, const std::string& args) {
    Game g;
    const std::string command = GameBinary() + " --headless --data-dir " + dir +
                                " --start initgame --autopilot --seconds 40 --view basic --log-level off " + args;
    if (std::system(command.c_str()) != 0) return g;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir + "/replays", ec)) {
        // Searching backwards from position 0 can match only at the start of the name, so this is
        // a prefix test. Should several files match, the last one visited wins.
        if (e.path().filename().string().rfind("game-", 0) != 0) continue;
        std::ifstream in(e.path(), std::ios::binary);
        g.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::string error;
        replay::Decode(std::vector<uint8_t>(g.bytes.begin(), g.bytes.end()), g.replay, error);
    }
    return g;
}

class ReplayPostTest : public ServerTest {
protected:
    // One worker makes the checks run one after another, which the doctored replay's test relies
    // on, and a queue of two lets a dozen posts overflow it. The zero rates lift the budgets, so
    // that a burst from one address is not answered with 429.
    void Configure(ServerOptions& o) override {
        o.verifyWith = GameBinary();
        o.verifyQueue = 2;
        o.verifyWorkers = 1;
        o.ratePerAddress = 0;
        o.ratePerClient = 0;
#if defined(__SANITIZE_ADDRESS__)
        o.verifyMemoryMb = 0;  // a sanitizer build's game maps far more than any limit would allow
#endif
    }
    // The variable is looked at before the base class sets anything up, so a skip costs nothing.
    // GTEST_SKIP returns only from the function it stands in; the second check is therefore needed
    // in case the base set-up skipped, or the games would be recorded for nothing.
    void SetUp() override {
        if (GameBinary().empty()) GTEST_SKIP() << "SKARVERS_BIN is not set";
        ServerTest::SetUp();
        if (IsSkipped()) return;
        // Each game gets its own folder, because Play takes whatever game file it finds below the
        // directory it is given.
        game_ = Play(dir_ / "game", "--seed 5");
        daily_ = Play(dir_ / "daily", "--seed 6 --daily");
        // The tests search the answers for these two values, so a run that scored nothing or
        // recorded no day must stop here.
        ASSERT_GT(game_.replay.result.score, 0);
        ASSERT_GE(daily_.replay.dailyDay, 0);
    }
    // Takes the game for the record and the bytes separately, so that a test can pair a true
    // record with a foreign file or the reverse.
    httplib::Result PostReplay(const Game& g, const std::string& bytes, const std::string& userid = "ZRT-0123abcd") {
        return PostRecord(g.Record(), bytes, userid);
    }
    // The replay is binary, so it travels as base64url text in a field beside the ordinary score
    // fields.
    httplib::Result PostRecord(const std::string& record, const std::string& bytes, const std::string& userid = "ZRT-0123abcd") {
        httplib::Params fields = Fields(record, "org.skarvers.arcade-hszunnbasic", userid);
        fields.emplace("replay", replay::EncodeBase64Url(bytes));
        return client_->Post("/logreplay", httplib::detail::params_to_query_str(fields), ReplayPosts::kFormType);
    }
    // Joins status and body into one string that callers can search and print; a request without
    // an answer gives "(failed)". A query that is not empty must begin with "&", since the game id
    // has already used the "?".
    std::string Scores(const std::string& query) {
        auto r = client_->Get(("/api/scores?gameid=org.skarvers.arcade-hszunnbasic" + query).c_str());
        return r ? std::to_string(r->status) + " " + r->body : "(failed)";
    }
    // Waits for the check of a posted replay: until `query`'s answer holds `text` (a child process runs
    // it, so there is no clock to move).
    bool WaitFor(const std::string& query, const std::string& text) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            if (Scores(query).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    Game game_, daily_;
};
SKARVERS_BOTH_STORES(ReplayPostTest);

// The phases share one server and build on each other: the true game is verified first, then the
// altered one is stored, and the refused posts at the end are measured against the listing those
// two left.
TEST_P(ReplayPostTest, ARealGamesReplayMakesItsScoreVerifiedAndADoctoredOneDoesNot) {
    const std::string score = "\"score\":" + std::to_string(game_.replay.result.score);
    auto r = PostReplay(game_, game_.bytes);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
    ASSERT_TRUE(WaitFor("&verified=1", score)) << Scores("&verified=1");
    EXPECT_NE(Scores("").find(",\"verified\":true"), std::string::npos) << Scores("");
    auto page = client_->Get("/getallum?gameid=org.skarvers.arcade-hszunnbasic");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("&#10003;"), std::string::npos) << "the page marks it";

    // Changed inputs: stored as a score, never verified. The record matches the file's claim.
    replay::Replay doctored = game_.replay;
    // Inverts the fire button from a third to half of the way through: of 2400 frames, 800 to
    // 1199.
    for (size_t i = doctored.frames.size() / 3; i < doctored.frames.size() / 2; ++i)
        doctored.frames[i].commands.fire = !doctored.frames[i].commands.fire;
    // Ten points more give the altered row a number of its own, by which the searches below tell
    // it from the true game's row.
    doctored.result.score += 10;
    Game changed{"", doctored};
    const std::vector<uint8_t> bytes = replay::Encode(doctored);
    r = PostReplay(changed, std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
    // The next post's check runs after the doctored one's: once it is verified, the doctored is done.
    ASSERT_TRUE(PostReplay(daily_, daily_.bytes));
    ASSERT_TRUE(WaitFor("&daily=" + std::to_string(daily_.replay.dailyDay), "\"score\":" + std::to_string(daily_.replay.result.score)));
    const std::string verified = Scores("&verified=1");
    EXPECT_EQ(verified.find("\"score\":" + std::to_string(doctored.result.score)), std::string::npos) << verified;
    EXPECT_NE(Scores("").find("\"score\":" + std::to_string(doctored.result.score)), std::string::npos) << "stored all the same";
    // The day's table holds the daily game alone.
    const std::string day = Scores("&daily=" + std::to_string(daily_.replay.dailyDay));
    // The comma ends the number, so that a score of 500 is not found inside 5000.
    EXPECT_EQ(day.find(score + ","), std::string::npos) << day;

    // A record that is not the replay's, a replay that is none: refused, nothing stored.
    const std::string before = Scores("&limit=1000");
    // The file is genuine here and the record is one point too high, which is enough for a
    // refusal.
    Game lying = game_;
    lying.replay.result.score += 1;
    EXPECT_EQ(PostReplay(lying, game_.bytes)->status, 400);
    EXPECT_EQ(PostReplay(game_, "not a replay")->status, 400);
    // The record is read as "logscore" reads it: no bounds are looser beside a replay.
    const std::string points = std::to_string(game_.replay.result.score);
    // Every record goes out with the genuine file, so only its text can be the cause: a time too
    // large for an integer, a fraction, a negative wave and 600 digits.
    for (const std::string& record : {"Score:" + points + " | Time:300000000000000000000000000000000000000",
                                      "Score:" + points + " | Time:12.5", "Score:" + points + " | Wave:-1",
                                      "Score:" + points + " | Time:" + std::string(600, '1')}) {
        auto refused = PostRecord(record, game_.bytes);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400) << record.substr(0, 60) << ": " << refused->body;
    }
    EXPECT_EQ(Scores("&limit=1000"), before);
    EXPECT_EQ(Scores("&daily=yesterday").substr(0, 3), "400");
}

// Both posts carry the same client id and the same record. The replay has to mark the row that the
// first post made; a second row would show up as rank 2.
TEST_P(ReplayPostTest, TheReplayVerifiesTheScoreTheGamePostedAMomentAgoRatherThanAddingOne) {
    ASSERT_EQ(Post("/logscore", Fields(game_.Record()))->status, 200);
    ASSERT_EQ(PostReplay(game_, game_.bytes)->status, 200);
    ASSERT_TRUE(WaitFor("&verified=1", "\"score\":" + std::to_string(game_.replay.result.score)));
    const std::string all = Scores("");
    EXPECT_NE(all.find("\"rank\":1"), std::string::npos);
    EXPECT_EQ(all.find("\"rank\":2"), std::string::npos) << "one row for the one game: " << all;
}

TEST_P(ReplayPostTest, TheRealGamePostsItsReplayAndItsScoreIsVerified) {
    const std::string command = GameBinary() + " --headless --start initgame --autopilot --seconds 900 --seed 3 --data-dir " +
                                (dir_ / "posting") + " --score-service " + server_->BaseUrl() + " --log-level off > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The test does not know which game id the binary posts under, so it takes the id from the
    // store and expects exactly one.
    const std::vector<GameSummary> games = store_->Games(10);
    ASSERT_EQ(games.size(), 1u);
    std::vector<StoredScore> verified;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (verified.empty() && std::chrono::steady_clock::now() < until) {
        verified = store_->TopVerified(games[0].gameid, -1, 10);
        if (verified.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(verified.empty()) << "no finished game's score was verified";
    EXPECT_GE(verified[0].entry.Score, 2000);
    EXPECT_EQ(verified[0].entry.Comment, "") << "the game's own record, not a score screen's report";
    auto page = client_->Get(("/getallum?gameid=" + games[0].gameid).c_str());
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("<td>" + std::to_string(verified[0].entry.Score) + "</td>"), std::string::npos);
    EXPECT_NE(page->body.find("&#10003;"), std::string::npos);
}

// A post that finds the queue full still gets its 200 and the overflow shows only in the log. Each
// post is timed and followed by a timed read, so a server held up by a running check would show in
// one of the two.
TEST_P(ReplayPostTest, ABurstOfReplaysIsAnsweredAtOnceAndTheServerStaysResponsive) {
    int answered = 0;
    double slowest = 0.0;
    for (int i = 0; i < 12; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        // The ids run from ZRT-burst100 to ZRT-burst111, so no post passes for a repeat of the one
        // before it.
        auto r = PostReplay(game_, game_.bytes, "ZRT-burst" + std::to_string(100 + i));
        slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (r && r->status == 200) ++answered;
        const auto t1 = std::chrono::steady_clock::now();
        EXPECT_NE(Best(), "(failed)");
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count(), 1.0) << "getbestx meanwhile";
    }
    EXPECT_EQ(answered, 12);
    EXPECT_LT(slowest, 1.0) << "a post never waits for a check";
    EXPECT_NE(Log().find("replay queue full"), std::string::npos) << "the queue of two overflowed";
}

}  // namespace
