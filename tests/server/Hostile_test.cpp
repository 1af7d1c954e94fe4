// The hostile suite: what the open internet sends a score server, each trial with the answer it must
// get and the memory the server must stay under. Loopback only; every wait is bounded by the
// server's own deadlines, set to two seconds here; "at once" is well under those.
#include "tests/server/ServerProcess.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using namespace server_process;

constexpr const char* kCrowd = "127.0.0.2";  // the hostile clients' address; checks come from 127.0.0.1

class HostileTest : public ServerProcessTest {
protected:
    void Configure(std::vector<std::string>& args) override {
        args.insert(args.end(), {"--max-per-address", "1000"});
    }
    // A normal post answered 200 within `within` seconds.
    void ExpectServed(const std::string& what, double within = 1.0) {
        static int n = 0;
        const Exchange x = Send(port_, Post("/logevent", "Normal/" + std::to_string(++n)), 3);
        EXPECT_EQ(x.Status(), 200) << what << "\n" << x.answer;
        EXPECT_LT(x.seconds, within) << what;
    }
    void ExpectUnderTheMemoryBound(const std::string& what) {
        EXPECT_TRUE(Alive()) << what;
        EXPECT_LT(PeakKb(), kMemoryBoundKb) << what << ": peak resident memory in KiB";
    }
};
SKARVERS_BOTH_STORES(HostileTest);

TEST_P(HostileTest, SlowHeadersAndSlowBodiesAreCutOffAtTheirDeadlinesWhilePostsAreServed) {
    std::vector<int> slowHeaders, slowBodies;
    for (int i = 0; i < 300; ++i) {
        const int fd = Connect(port_, kCrowd);
        ASSERT_GE(fd, 0);
        SendAll(fd, "POST /logscore HTTP/1.1\r\nHost: x\r\nX-Slow: ");  // and never the rest
        slowHeaders.push_back(fd);
    }
    for (int i = 0; i < 40; ++i) {
        const int fd = Connect(port_, kCrowd);
        ASSERT_GE(fd, 0);
        SendAll(fd, "POST /logevent HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                    "Content-Length: 1000\r\n\r\ngameid=");
        slowBodies.push_back(fd);
    }
    for (int i = 0; i < 6; ++i) ExpectServed("a post among 340 slow connections");
    for (int fd : slowHeaders) {
        const Exchange x = Read(fd, 4);
        EXPECT_TRUE(x.closed) << "a header that never ends is dropped at its deadline";
        ::close(fd);
    }
    for (int fd : slowBodies) {
        const Exchange x = Read(fd, 4);
        EXPECT_TRUE(x.closed && x.answer.empty()) << "a body that never ends is dropped at its deadline";
        ::close(fd);
    }
    EXPECT_NE(LogWith("\"event\":\"deadlines_missed\"").find("\"event\":\"deadlines_missed\""), std::string::npos)
        << "counted, not a line each";
    ExpectUnderTheMemoryBound("slow clients");
}

TEST_P(HostileTest, IdleConnectsOverTheCapAreTurnedAwayAndTheHealthCheckStillAnswers) {
    std::vector<int> idle;
    int turnedAway = 0;
    for (int i = 0; i < 1500; ++i) {
        const int fd = Connect(port_, kCrowd);
        ASSERT_GE(fd, 0) << i;
        idle.push_back(fd);
    }
    const Exchange health = Send(port_, Get("/healthz"), 3);
    EXPECT_EQ(health.Status(), 200);
    EXPECT_LT(health.seconds, 1.0) << "1,000 idle connections do not hold up the health check";
    EXPECT_EQ(health.Body(), "{\"store\":\"ok\"}\n");
    ExpectServed("a post beside 1,000 idle connections");
    for (int fd : idle) {
        const Exchange x = Read(fd, 4);
        turnedAway += x.Status() == 503;
        EXPECT_TRUE(x.Status() == 503 || x.closed) << "turned away at once, or dropped at the header deadline";
        ::close(fd);
    }
    EXPECT_EQ(turnedAway, 500) << "one address holds at most 1000 connections";
    ExpectUnderTheMemoryBound("idle connects");
}

TEST_P(HostileTest, AKeptAliveConnectionServesAHundredRequestsAndIsClosedWhenIdle) {
    const int fd = Connect(port_);
    const std::string health = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
    Exchange x;
    int served = 0;
    for (int i = 0; i < 150 && !x.closed; ++i) {
        if (!SendAll(fd, health)) break;
        x = Read(fd, 3);
        served += x.Status() == 200;
        if (x.answer.find("Connection: close") != std::string::npos) break;
    }
    EXPECT_EQ(served, 100) << "then the server ends the connection";
    EXPECT_TRUE(Read(fd, 3).closed);
    ::close(fd);

    const int idle = Connect(port_);
    SendAll(idle, health);
    EXPECT_EQ(Read(idle, 3).Status(), 200);
    const Exchange after = Read(idle, 4);
    EXPECT_TRUE(after.closed && after.answer.empty()) << "closed at the idle deadline";
    EXPECT_GT(after.seconds, 1.0);
    ::close(idle);
}

TEST_P(HostileTest, HeaderFloodsAndManyRangeRequestsStayUnderTheMemoryBound) {
    std::vector<std::thread> floods;
    std::vector<int> statuses(8);
    for (int t = 0; t < 8; ++t)
        floods.emplace_back([&, t] {
            const int fd = Connect(port_, kCrowd);
            std::string chunk;
            for (int i = 0; i < 1000; ++i) chunk += "X-Flood-" + std::to_string(i) + ": " + std::string(40, 'f') + "\r\n";
            bool sending = SendAll(fd, "GET /getallum HTTP/1.1\r\nHost: x\r\n");
            // 200 KB each (the server reads on a little after its refusal, so that reaches the
            // flooder); one of them goes on to 50 MB, and gets the refusal or a reset.
            const int chunks = t == 0 ? 1000 : 4;
            for (int i = 0; sending && i < chunks; ++i) sending = SendAll(fd, chunk);
            statuses[static_cast<size_t>(t)] = Read(fd, 3).Status();
            ::close(fd);
        });
    for (std::thread& t : floods) t.join();
    EXPECT_TRUE(statuses[0] == 431 || statuses[0] == 0) << statuses[0];
    statuses[0] = 431;
    EXPECT_EQ(statuses, std::vector<int>(8, 431)) << "an endless header is refused at its cap";

    std::string manyFields;
    for (int i = 0; i < 100; ++i) manyFields += "X-" + std::to_string(i) + ": 1\r\n";
    EXPECT_EQ(Send(port_, Get("/healthz", manyFields)).Status(), 431) << "too many header fields";

    Send(port_, Post("/logscore", "Score:4000 | Time:100 | Wave:3"));
    const Exchange whole = Send(port_, Get("/getallum?gameid=org.skarvers.arcade-hszunnbasic"));
    ASSERT_EQ(whole.Status(), 200);
    std::string ranges = "Range: bytes=0-";
    while (ranges.size() < 5000) ranges += ",0-";
    std::vector<std::thread> rangers;
    std::vector<Exchange> answers(8);
    for (int t = 0; t < 8; ++t)
        rangers.emplace_back([&, t] {
            answers[static_cast<size_t>(t)] = Send(port_, Get("/getallum?gameid=org.skarvers.arcade-hszunnbasic", ranges + "\r\n"), 5, kCrowd);
        });
    for (std::thread& t : rangers) t.join();
    for (const Exchange& x : answers) {
        EXPECT_EQ(x.Status(), 200) << "ranges are not honoured: the whole answer, once";
        EXPECT_EQ(x.Body(), whole.Body());
    }
    ExpectServed("a post after the floods");
    ExpectUnderTheMemoryBound("header floods and many ranges");
}

TEST_P(HostileTest, OversizedChunkedAndContinuedBodiesAreRefusedBeforeTheyAreRead) {
    const std::string head = "POST /logevent HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    const Exchange declared = Send(port_, head + "Content-Length: 100000000\r\n\r\n");
    EXPECT_EQ(declared.Status(), 413) << "answered on the headers alone";

    const Exchange continued = Send(port_, head + "Content-Length: 100000000\r\nExpect: 100-continue\r\n\r\n");
    EXPECT_EQ(continued.Status(), 413);
    EXPECT_EQ(continued.answer.find("100 Continue"), std::string::npos) << "no invitation to send 100 MB";

    const std::string form = "gameid=zunn&platform=p&builddate=b&userid=continue-01&appevent=Launched";
    const int fd = Connect(port_);
    SendAll(fd, head + "Content-Length: " + std::to_string(form.size()) + "\r\nExpect: 100-continue\r\n\r\n");
    const Exchange invited = Read(fd, 3, true);
    EXPECT_EQ(invited.answer.rfind("HTTP/1.1 100 Continue\r\n", 0), 0u) << invited.answer;
    SendAll(fd, form);
    EXPECT_EQ(Read(fd, 3).Status(), 200);
    ::close(fd);

    EXPECT_EQ(Send(port_, head + "Content-Length: 5\r\nExpect: 200-ok\r\n\r\nabcde").Status(), 417);

    std::string chunked = head + "Transfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 20; ++i) chunked += "400\r\n" + std::string(1024, 'x') + "\r\n";
    EXPECT_EQ(Send(port_, chunked + "0\r\n\r\n").Status(), 413) << "20 KiB in chunks is over the cap too";

    std::string accented;
    for (int i = 0; i < 2048; ++i) accented += "\xC3\xA9";  // 4,096 bytes, 12,288 once escaped
    const Exchange longest = Send(port_, Post("/logevent", accented, "hostile-0001", std::string(128, '%')));
    EXPECT_EQ(longest.Status(), 200) << "the longest fields the rules allow fit the body cap";
    EXPECT_EQ(store_->Events("org.skarvers.arcade-hszunnbasic", 10).size(), 1u);
    ExpectUnderTheMemoryBound("oversized bodies");
}

TEST_P(HostileTest, ForgedRecordsAreRefusedNamingTheFieldAndTheLogHoldsNoPostedByte) {
    struct Case {
        std::string record, platform;
        int         status;
        const char* answer;
    };
    const std::string score = "Score must be a whole number from 1 to 2147483647\n";
    const std::string time = "Time must be whole seconds from 0 to 2147483647\n";
    const std::string wave = "Wave must be a whole number from 0 to 2147483647\n";
    const std::string text = "appevent is not UTF-8 text without control characters\n";
    const Case cases[] = {
        {"Score:2147483647 | Time:300000000000000000000000000000000000000 | Wave:2147483647", "", 400, time.c_str()},
        {"Score:2147483648 | Time:100", "", 400, score.c_str()},
        {"Score:-5 | Time:100", "", 400, score.c_str()},
        {"Score:1e5 | Time:100", "", 400, score.c_str()},
        {"Score:00000000000000000005", "", 400, score.c_str()},
        {"Score:5000 | Time:12.5", "", 400, time.c_str()},
        {"Score:5000 | Time:3e+38", "", 400, time.c_str()},
        {"Score:5000 | Time:-1", "", 400, time.c_str()},
        {"Score:5000 | Time:100 | Wave:-1", "", 400, wave.c_str()},
        {"Score:5000 | Time:100 | Wave:4294967297", "", 400, wave.c_str()},
        {"Score:5000 | Time:100 | Extra:SECRET\xC2\x85line", "", 400, text.c_str()},
        {"Score:5000 | Time:100 | Extra:SECRET\xEF\xBF\xBE", "", 400, text.c_str()},
        {"Score:5000 | Time:100 | Extra:SECRET\xEF\xB7\x90", "", 400, text.c_str()},
        {"Score:5000 | Time:100", "SECRET\xC2\x9F", 400, "platform is not UTF-8 text without control characters\n"},
        {"Score:2147483647 | Time:86401 | Wave:3", "", 200, "not ranked: implausible: a game of 86401 s (limit 86400)\n"},
        {"Score:5000 | Time:100 | Wave:3 | Extra:SECRET-kept", "", 200, "ok\n"},
    };
    for (const Case& c : cases) {
        const Exchange x = Send(port_, Post("/logscore", c.record, "SECRET-user-id", c.platform.empty() ? "Linux" : c.platform));
        EXPECT_EQ(x.Status(), c.status) << c.record;
        EXPECT_EQ(x.Body(), c.answer) << c.record;
    }
    EXPECT_EQ(Send(port_, Get("/getbestx?gameid=org.skarvers.arcade-hszunnbasic")).Body(), "Score:5000 | Time:100 | Wave:3 | Extra:SECRET-kept");
    EXPECT_EQ(store_->CountScores("org.skarvers.arcade-hszunnbasic"), 2);
    const std::string log = LogWith("\"path\":\"/logscore\"", static_cast<int>(sizeof cases / sizeof cases[0]));
    EXPECT_EQ(log.find("SECRET"), std::string::npos) << "no posted byte reaches the log";
    EXPECT_NE(log.find("\"note\":\"Time must be whole seconds"), std::string::npos) << "the reason does";
}

TEST_P(HostileTest, MessageFilesThatAreNotSmallRegularFilesAreNotFoundAndLoggedOnce) {
    const std::string motd = dir_ / "motd";
    std::ofstream(motd + "/motd.txt") << "Welcome|pilot\n";
    ASSERT_EQ(::mkfifo((motd + "/fifo.txt").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", (motd + "/zero.txt").c_str()), 0);
    ASSERT_EQ(::mkdir((motd + "/folder.txt").c_str(), 0755), 0);
    const int big = ::open((motd + "/big.txt").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_EQ(::ftruncate(big, 200 << 20), 0);  // 200 MB, sparse
    ::close(big);
    for (int round = 0; round < 2; ++round) {
        for (const char* name : {"fifo.txt", "zero.txt", "folder.txt", "big.txt"}) {
            const Exchange x = Send(port_, Get(std::string("/motd/") + name), 3);
            EXPECT_EQ(x.Status(), 404) << name;
            EXPECT_LT(x.seconds, 1.0) << name;
        }
    }
    EXPECT_EQ(Send(port_, Get("/motd/motd.txt")).Body(), "Welcome|pilot\n");
    const std::string log = LogWith("\"path\":\"/motd/", 9);
    for (const char* name : {"fifo.txt", "zero.txt", "folder.txt", "big.txt"}) {
        const std::string line = std::string("\"motd_refused\",\"detail\":\"") + name;
        const size_t first = log.find(line);
        EXPECT_NE(first, std::string::npos) << name;
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << name << " is logged once";
    }
    ExpectUnderTheMemoryBound("message files");
}

// One store thread and no queue: while a post waits for a locked store, the next request is a 503 at
// once, and the waiting post is answered when the lock goes.
class BusyStoreTest : public ServerProcessTest {
protected:
    void Configure(std::vector<std::string>& args) override { args.insert(args.end(), {"--threads", "1", "--queue", "0"}); }
};
SKARVERS_BOTH_STORES(BusyStoreTest);

TEST_P(BusyStoreTest, AFullWorkQueueIsA503AtOnceAndTheWaitingPostIsServedAfter) {
    sqlite3* lite = nullptr;
    std::unique_ptr<pqxx::connection> pg;
    std::unique_ptr<pqxx::work> lock;
    if (GetParam() == "sqlite") {
        ASSERT_EQ(sqlite3_open((dir_ / "scores.db").c_str(), &lite), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(lite, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    } else {
        pg = std::make_unique<pqxx::connection>(postgres_);
        lock = std::make_unique<pqxx::work>(*pg);
        lock->exec("LOCK TABLE " + schema_ + ".events IN ACCESS EXCLUSIVE MODE");
    }
    // The post must be the one holding the thread: if a health check held it when the post came, the
    // post itself was the one refused, and it is sent again.
    int waiting = -1;
    Exchange busy;
    for (int i = 0; i < 200 && busy.Status() != 503; ++i) {
        if (waiting < 0) {
            waiting = Connect(port_);
            SendAll(waiting, Post("/logevent", "Waiting"));
        }
        busy = Send(port_, Get("/healthz"), 3);
        if (Read(waiting, 0.01).Status() == 503) ::close(waiting), waiting = -1;
    }
    ASSERT_GE(waiting, 0);
    EXPECT_EQ(busy.Status(), 503);
    EXPECT_NE(busy.Body().find("busy"), std::string::npos) << busy.answer;
    EXPECT_LT(busy.seconds, 1.0) << "answered at once, not after the store";
    if (lite) {
        sqlite3_exec(lite, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(lite);
    } else {
        lock->abort();
    }
    EXPECT_EQ(Read(waiting, 6).Status(), 200);
    ::close(waiting);
    EXPECT_EQ(Send(port_, Get("/healthz")).Status(), 200);
}

// A file-size limit on the server: a write past it is a 503 with the reason in the log (the server
// lives on), the health check says the store is read-only, and writes resume once it is lifted.
class FileSizeLimitTest : public ServerProcessTest {
protected:
    rlim_t FileSizeLimit() const override { return 256 * 1024; }
};
INSTANTIATE_TEST_SUITE_P(Stores, FileSizeLimitTest, testing::Values("sqlite"));

TEST_P(FileSizeLimitTest, AWritePastTheLimitIsA503AndWritesResumeWhenItIsLifted) {
    int status = 200, posts = 0;
    for (; posts < 200 && status == 200; ++posts)
        status = Send(port_, Post("/logevent", "Filler/" + std::to_string(posts) + "/" + std::string(3000, 'f'))).Status();
    EXPECT_EQ(status, 503) << "after " << posts << " posts";
    EXPECT_TRUE(Alive()) << "SIGXFSZ does not end the server";
    const Exchange health = Send(port_, Get("/healthz"));
    EXPECT_EQ(health.Status(), 503);
    EXPECT_EQ(health.Body(), "{\"store\":\"read-only\"}\n");
    EXPECT_NE(LogWith("File too large").find("File too large"), std::string::npos) << "the reason is logged:\n" << Log();

    rlimit lifted{RLIM_INFINITY, RLIM_INFINITY};  // the soft limit, up to the hard one
    ASSERT_EQ(::prlimit(pid_, RLIMIT_FSIZE, &lifted, nullptr), 0);
    EXPECT_EQ(Send(port_, Post("/logevent", "After/the/limit")).Status(), 200);
    EXPECT_EQ(Send(port_, Get("/healthz")).Body(), "{\"store\":\"ok\"}\n");
    EXPECT_EQ(store_->Events("org.skarvers.arcade-hszunnbasic", 1).at(0).event, "After/the/limit");
}

}  // namespace
