/*
 * Sends real HTTP requests to a running score server and checks the answers together with the
 * stored rows and the access log. The base fixture supplies the server, a client, the store behind
 * it and a clock that a test can move; derived fixtures change the options for rate limits,
 * cross-origin posts and TLS. Form posts mostly go through helpers that fill in the shared fields,
 * so a test spells out only what it is about. A test that reads the log stops the server first,
 * because a line is written only after its answer has gone out.
 */
#include "tests/server/ServerFixture.h"

#include "support/TestCertificates.h"

#include <fstream>
#include <memory>

namespace {

using ScoreServerTest = ServerTest;
// The alias gives the plain fixture a suite name of its own, and the macro then runs that suite's
// tests on each store.
SKARVERS_BOTH_STORES(ScoreServerTest);

TEST_P(ScoreServerTest, APostedScoreIsTheBestReadBackInTheWireText) {
    EXPECT_EQ(Best(), "") << "no score yet: an empty answer";
    // The highest score is posted first, so returning the latest one would fail below. The shorter
    // records show that time, wave and extra may be left out.
    for (const char* record : {"Score:12345 | Time:321 | Wave:7 | Extra:PowerupCount:2/TotalPlays:4", "Score:9000 | Time:200",
                               "Score:5 | Comment:RetroactivelyReported"}) {
        auto r = Post("/logscore", Fields(record));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->body, "ok\n");
    }
    EXPECT_EQ(Best(), "Score:12345 | Time:321 | Wave:7 | Extra:PowerupCount:2/TotalPlays:4");
    const GlobalHighScoreEntry read = GlobalHighScoreEntry::FromWire("hszunnbasic", Best());
    EXPECT_EQ(read.Score, 12345) << "the game's own reader takes the answer";
    EXPECT_EQ(read.Wave, 7);
    EXPECT_EQ(Best("org.skarvers.arcade-hszunnthird"), "") << "each game id ranks on its own";
    // Reads the row from the store itself, because the answer over HTTP carries only the record
    // and not who sent it. The fixed receipt time can be compared exactly since it comes from the
    // test's clock and not from the system's.
    const StoredScore stored = store_->Top("org.skarvers.arcade-hszunnbasic", 1).at(0);
    EXPECT_EQ(stored.userid, "ZRT-0123abcd");
    EXPECT_EQ(stored.platform, "Linux(1280x720x96)");
    EXPECT_EQ(stored.address, "127.0.0.1");
    EXPECT_EQ(stored.receivedAt, 1700000000);
}

TEST_P(ScoreServerTest, AnImplausibleScoreIsStoredButNeverRanked) {
    Post("/logscore", Fields("Score:4000 | Time:100 | Wave:3"));
    // Two billion is still below 2147483647, so the record parses and is stored; it is the
    // plausibility check that keeps it out of the ranking. The status stays 200 and the body gives
    // the reason, which tells this case from a malformed record with its 400.
    auto r = Post("/logscore", Fields("Score:2000000000 | Time:30 | Wave:2"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body.rfind("not ranked: implausible", 0), 0u) << r->body;
    EXPECT_EQ(Best(), "Score:4000 | Time:100 | Wave:3");
    EXPECT_EQ(store_->CountScores("org.skarvers.arcade-hszunnbasic"), 2);
}

TEST_P(ScoreServerTest, HostileOrBrokenPostsGetAClearRefusalAndStoreNothing) {
    struct Case {
        const char*     what;
        httplib::Params fields;
        int             status;
        const char*     body;
    };
    // Starts from a complete form and takes one field away, so that nothing else can be the cause
    // of the refusal.
    httplib::Params noUser = Fields("Score:100");
    noUser.erase("userid");
    // Each entry breaks one rule and expects the full text of the answer, so a reworded message
    // fails here too. Scores of 0 and 99999999999 lie on either side of the accepted range and
    // share one message, as does the blank after the colon, which a more lenient parser would let
    // pass.
    const Case cases[] = {
        {"missing field", noUser, 400, "userid is missing\n"},
        {"lenient text", Fields("Score: 100"), 400, "Score must be a whole number from 1 to 2147483647\n"},
        {"unknown key", Fields("Score:100 | Cheat:1"), 400, "the record holds an unknown, repeated or out-of-order key\n"},
        {"score not first", Fields("Wave:3 | Score:100"), 400, "the record does not start with Score\n"},
        {"zero", Fields("Score:0 | Time:10"), 400, "Score must be a whole number from 1 to 2147483647\n"},
        {"overflow", Fields("Score:99999999999"), 400, "Score must be a whole number from 1 to 2147483647\n"},
        {"long record", Fields("Score:1 | Extra:" + std::string(600, 'x')), 400, "the score record is too long\n"},
        {"bad game id", Fields("Score:100", "a/../b"), 400, "gameid may hold only letters, digits, '.', '_' and '-'\n"},
    };
    for (const Case& c : cases) {
        auto r = Post("/logscore", c.fields);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->status, c.status) << c.what;
        EXPECT_EQ(r->body, c.body) << c.what;
    }
    // A body that is not a form is turned away for its type with 415, apart from the field checks
    // above.
    auto json = client_->Post("/logscore", "{\"score\":1}", "application/json");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->status, 415);
    // The field name and its equals sign add nine characters to a value that already has the full
    // permitted size, so the body is just over the limit.
    auto huge = client_->Post("/logevent", "appevent=" + std::string(ScoreServer::kMaxBody, 'x'), "application/x-www-form-urlencoded");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    auto noId = client_->Get("/getbestx");
    ASSERT_TRUE(noId);
    EXPECT_EQ(noId->status, 400);
    EXPECT_EQ(store_->CountScores("org.skarvers.arcade-hszunnbasic"), 0);
    server_->Stop();  // a line is written once its answer is out: stopping waits for the last
    // A hundred x in a row occur in both the long record and the oversized body, so one search
    // covers the two.
    EXPECT_EQ(Log().find(std::string(100, 'x')), std::string::npos) << "no sent value reaches the log";
}

TEST_P(ScoreServerTest, EventsAreStoredWithTheSharedFields) {
    // The text holds slashes, colons and a blank, which must survive the form encoding and come
    // back unchanged.
    auto r = Post("/logevent", Fields("AppLaunched/plays:0/mode:BASIC MODE/phaz:0/market:0/statistics:0", "zunn"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    const std::vector<StoredEvent> events = store_->Events("zunn", 10);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, "AppLaunched/plays:0/mode:BASIC MODE/phaz:0/market:0/statistics:0");
    EXPECT_EQ(events[0].builddate, "20231202-1240");
}

// The budgets are small enough to be used up in a few requests. Three posts a minute for one
// client also means that one post comes back every 20 seconds, the step by which the test moves
// the clock.
class RateLimitedServerTest : public ServerTest {
    void Configure(ServerOptions& o) override {
        o.ratePerClient = 3;
        o.ratePerAddress = 10;
    }
};
SKARVERS_BOTH_STORES(RateLimitedServerTest);

TEST_P(RateLimitedServerTest, EachClientIdAndEachAddressHasABudgetThatRefills) {
    std::vector<int> statuses;
    // All four posts use one client id, so the fourth is one more than its budget of three and
    // gets 429.
    for (int i = 0; i < 4; ++i)
        statuses.push_back(Post("/logevent", Fields("e" + std::to_string(i), "zunn", "client-aaaa"))->status);
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429}));
    EXPECT_EQ(Post("/logevent", Fields("e", "zunn", "client-bbbb"))->status, 200) << "another client id";
    now_ = now_ + 20.0;  // one post earned back
    EXPECT_EQ(Post("/logevent", Fields("e4", "zunn", "client-aaaa"))->status, 200);

    int refused = 0;
    // These reads carry no client id, so only the address can be charged. Of its ten, five went to
    // accepted posts and about three came back in the 20 seconds, which leaves roughly eight for
    // ten reads. The exact number is left open and only some refusal is required.
    for (int i = 0; i < 10; ++i) refused += client_->Get("/getbestx?gameid=zunn")->status == 429;
    EXPECT_GT(refused, 0) << "the address's own budget";
    EXPECT_EQ(client_->Get("/healthz")->status, 200) << "the health check is never limited";
    // Three posts from the first client, one from the second and one after the clock moved make
    // five; the refused post left no row.
    EXPECT_EQ(store_->Events("zunn", 100).size(), 5u);
    server_->Stop();
    EXPECT_EQ(Log().find("\"status\":429"), std::string::npos) << "refusals are counted, not logged one by one";
    EXPECT_NE(Log().find("\"event\":\"rate_limited\""), std::string::npos);
}

TEST_P(ScoreServerTest, MessageFilesAreServedFromTheirFolderOnly) {
    // Written while the server is already running, so the file has to be read on request and not
    // only at the start.
    std::ofstream(dir_ / "motd.txt") << "; comment\nWelcome|pilot\n";
    auto r = client_->Get("/motd/motd.txt");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "; comment\nWelcome|pilot\n");
    // A file that does not exist, two ways of climbing out of the folder, a name with a leading
    // dot and no name at all get the same 404, so the answer does not tell them apart.
    for (const char* path : {"/motd/zunn.txt", "/motd/..%2Fetc%2Fpasswd", "/motd/../access.log", "/motd/.hidden", "/motd/"})
        EXPECT_EQ(client_->Get(path)->status, 404) << path;
}

TEST_P(ScoreServerTest, ThePagesAndTheApiListRankedScoresWithEveryValueEscaped) {
    // The comment is free text from the client and carries both a tag and quotes, the characters
    // that would change the meaning of a page if written out raw.
    Post("/logscore", Fields("Score:7000 | Time:125 | Wave:4 | Comment:<script>document.title='owned'</script>"));
    Post("/logscore", Fields("Score:3000 | Time:60 | Wave:2"));
    auto index = client_->Get("/getallum");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->status, 200);
    EXPECT_NE(index->body.find("getallum?gameid=org.skarvers.arcade-hszunnbasic"), std::string::npos);
    auto page = client_->Get("/getallum?gameid=org.skarvers.arcade-hszunnbasic");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // This policy tells a browser to load and run nothing that is not expressly allowed, which
    // still holds if a value ever got through unescaped.
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);
    EXPECT_EQ(page->body.find("<script>"), std::string::npos);
    // The absence of the raw tag could also mean that the comment was dropped; finding the escaped
    // form shows that it is displayed as text.
    EXPECT_NE(page->body.find("&lt;script&gt;document.title=&#39;owned&#39;&lt;/script&gt;"), std::string::npos);
    // The place in the page stands for the rank. If the higher score were missing, find would give
    // npos, the largest value, and the comparison would fail.
    EXPECT_LT(page->body.find("<td>7000</td>"), page->body.find("<td>3000</td>"));
    auto api = client_->Get("/api/scores?gameid=org.skarvers.arcade-hszunnbasic&limit=1");
    ASSERT_TRUE(api);
    EXPECT_EQ(api->body.find("<script>"), std::string::npos);
    EXPECT_NE(api->body.find("\"rank\":1,\"score\":7000,\"wave\":4,\"time\":125"), std::string::npos) << api->body;
    // With a limit of 1 the list ends after the first rank, so the lower score must not appear
    // anywhere in the body.
    EXPECT_EQ(api->body.find("3000"), std::string::npos);
    EXPECT_EQ(client_->Get("/api/scores?gameid=g&limit=0")->status, 400);
    EXPECT_EQ(client_->Get("/healthz")->body, "{\"store\":\"ok\"}\n");
}

TEST_P(ScoreServerTest, TheAccessLogIsOneJsonObjectPerLine) {
    Post("/logscore", Fields("Score:2500 | Time:90"));
    client_->Get("/getbestx?gameid=org.skarvers.arcade-hszunnbasic");
    client_->Get("/nothing-here");
    server_->Stop();
    std::istringstream lines(Log());
    std::string line;
    int requests = 0;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.front(), '{');
        EXPECT_EQ(line.back(), '}');
        // The log can hold lines that are not about a request, and those have no path. Only lines
        // with one count towards the three requests sent above, the unknown address among them.
        if (line.find("\"path\"") != std::string::npos) ++requests;
    }
    EXPECT_EQ(requests, 3);
    EXPECT_NE(Log().find("\"method\":\"POST\",\"path\":\"/logscore\",\"status\":200"), std::string::npos);
    EXPECT_NE(Log().find("\"path\":\"/nothing-here\",\"status\":404"), std::string::npos);
}

class CorsServerTest : public ServerTest {
    // Just one origin is listed, so that any other can play the stranger in the test.
    void Configure(ServerOptions& o) override { o.corsPost = {"https://play.skarvers.example"}; }
};
SKARVERS_BOTH_STORES(CorsServerTest);

// A page of another origin may read every GET answer; only the configured origins may post; a
// preflight names what the endpoint allows.
TEST_P(CorsServerTest, GetsAreReadableFromAnyOriginAndPostsOnlyFromTheConfiguredOnes) {
    Post("/logscore", Fields("Score:4000 | Time:100 | Wave:3"));
    // The client is no browser and adds no Origin by itself, so the header is given by hand to
    // make a request look like one from a page.
    const httplib::Headers browser = {{"Origin", "http://127.0.0.1:9999"}};
    auto best = client_->Get("/getbestx?gameid=org.skarvers.arcade-hszunnbasic", browser);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(best->body, "Score:4000 | Time:100 | Wave:3");

    const std::string form = "gameid=zunn&platform=p&builddate=b&userid=cors-client&appevent=";
    auto stranger = client_->Post("/logevent", browser, form + "e1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(stranger);
    // It is the browser that withholds an answer without this header from the page, so its absence
    // is the refusal. The status of the post is not examined here.
    EXPECT_FALSE(stranger->has_header("Access-Control-Allow-Origin")) << "a page of an unlisted origin cannot read it";
    auto game = client_->Post("/logevent", {{"Origin", "https://play.skarvers.example"}}, form + "e2",
                              "application/x-www-form-urlencoded");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->get_header_value("Access-Control-Allow-Origin"), "https://play.skarvers.example");
    // The answer differs with the origin that asks, and Vary tells caches not to hand one origin's
    // answer to another.
    EXPECT_EQ(game->get_header_value("Vary"), "Origin");

    // Browsers send this request by themselves to ask whether a cross-origin post may follow. The
    // answer has no body, hence 204, and permits only what the endpoint takes.
    auto preflight = client_->Options("/logscore", {{"Origin", "https://play.skarvers.example"},
                                                    {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "https://play.skarvers.example");
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Methods"), "POST, OPTIONS");
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "Content-Type");
    auto readPreflight = client_->Options("/api/scores", {{"Origin", "http://x:1"}, {"Access-Control-Request-Method", "GET"}});
    ASSERT_TRUE(readPreflight);
    EXPECT_EQ(readPreflight->get_header_value("Access-Control-Allow-Origin"), "*");
    // A path that does not exist has nothing to permit and gives 404 even to a preflight, while a
    // known path asked with a method it does not serve gives 405.
    EXPECT_EQ(client_->Options("/nothing-here")->status, 404);
    EXPECT_EQ(client_->Delete("/getbestx")->status, 405);
}

// Served over HTTPS with the test's own certificates.
class TlsServerTest : public ServerTest {
protected:
    // The certificates are made at this point because the server needs their paths among its
    // options. They lie in the test's folder, and the member keeps the object at hand for the
    // test, which needs the authority's file as well.
    void Configure(ServerOptions& o) override {
        certificates_ = std::make_unique<testing_support::TestCertificates>(dir_.path());
        o.tlsCert     = certificates_->certFile;
        o.tlsKey      = certificates_->keyFile;
    }
    std::unique_ptr<testing_support::TestCertificates> certificates_;
};
// Runs on one store only, as the test is about the connection and not about how scores are kept.
INSTANTIATE_TEST_SUITE_P(Stores, TlsServerTest, testing::Values("sqlite"));

// A client that trusts the test's authority posts and reads back; one that trusts only the system's
// store is refused at the handshake, and plain HTTP gets no answer from the TLS port.
TEST_P(TlsServerTest, AClientTrustingTheCertificatePostsAndReadsBackAndNoOtherGetsIn) {
    // Asked first, so that a failure to make the certificates is reported as such and not as a
    // failed connection.
    ASSERT_TRUE(certificates_->made) << "openssl could not make the certificates";
    std::string base = server_->BaseUrl();
    ASSERT_EQ(base.rfind("https://127.0.0.1:", 0), 0u) << base;
    // Drops the last character of the address so that scheme, host and port remain, the form
    // httplib::Client takes.
    base.pop_back();
    client_->set_ca_cert_path(certificates_->caFile.c_str());
    client_->enable_server_certificate_verification(true);
    auto posted = Post("/logscore", Fields("Score:4200 | Time:90 | Wave:3"));
    ASSERT_TRUE(posted) << httplib::to_string(posted.error());
    EXPECT_EQ(posted->status, 200);
    EXPECT_EQ(Best(), "Score:4200 | Time:90 | Wave:3");

    httplib::Client untrusting(base);
    untrusting.enable_server_certificate_verification(true);
    const auto refused = untrusting.Get("/healthz");
    EXPECT_FALSE(refused);
    // A failed request could have many causes; the kind of error shows that it was the certificate
    // and not a lost connection.
    EXPECT_EQ(refused.error(), httplib::Error::SSLServerVerification);

    httplib::Client plain("http://" + base.substr(std::string("https://").size()));
    plain.set_read_timeout(2, 0);
    const auto unanswered = plain.Get("/healthz");
    EXPECT_FALSE(unanswered && unanswered->status == 200);
    // A single row shows that only the trusting client's post was stored.
    EXPECT_EQ(store_->Top("org.skarvers.arcade-hszunnbasic", 10).size(), 1u);
}

}  // namespace
