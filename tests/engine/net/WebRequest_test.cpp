/*
 * Runs web requests against a local test server and checks their results, timeouts, limits and
 * refusals. A test sets the server's handler, starts requests and then pumps Net::Update through
 * the fixture's small frame loop until they are done or a deadline passes. Requests make progress
 * in those updates, so a test that skips the loop sees them unfinished unless it aborts them or
 * shuts Net down. Net's settings are shared by the whole process, which is why the fixture sets
 * short timeouts before a test and puts the usual values back after it.
 */
#include "engine/net/Net.h"
#include "engine/net/WebForm.h"
#include "engine/net/WebRequest.h"
#include "support/HttpTestServer.h"
#include "support/LoopbackListener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Net;
using engine::WebRequest;
using testing_support::HttpTestServer;
using RequestPtr = std::shared_ptr<WebRequest>;
using Clock = std::chrono::steady_clock;

// Longer than the 2 s total timeout from SetUp, so a stuck request reports its own timeout before
// the loop gives up on it.
const auto kDeadline = std::chrono::seconds(3);
const auto kFrameSleep = std::chrono::milliseconds(1);
// Generous for a loaded sanitizer build; a blocking Update would wait out a whole server delay.
const auto kLongestAllowedUpdate = std::chrono::milliseconds(120);
// The refusal text is matched as a part of the error, so the wording here has to follow the
// engine's message.
const char* const kInsecure = "insecure http refused: only https is allowed for remote hosts";

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class WebRequestTest : public ::testing::Test {
protected:
    // The first value limits the connect and the second the whole request, both in seconds.
    void SetUp() override { Net::SetTimeouts(1.0f, 2.0f); }

    void TearDown() override {
        // Shutdown comes first so that requests still in flight end while the server, a member of
        // this fixture, is alive. The settings below would otherwise carry over into the next
        // test, such as the 1000-byte limit of the body test.
        Net::Shutdown();
        Net::SetTimeouts(10.0f, 30.0f);
        Net::SetMaxResponseBytes(1 << 20);
        Net::SetUserAgent("Skarvers");
    }

    // The engine's frame loop in miniature: one Update per frame until the condition holds.
    template <typename Done>
    bool RunFramesUntil(Done done) {
        // The condition is tested before the clock, so one that already holds returns true without
        // a single Update. A false result means the deadline passed, and callers assert on it.
        const auto deadline = Clock::now() + kDeadline;
        while (!done()) {
            if (Clock::now() > deadline) return false;
            const auto start = Clock::now();
            Net::Update();
            // Times the Update alone, without the sleep, and keeps the maximum over all loops of a
            // test. It is wall time, so the limit it is compared with leaves room for a busy
            // machine.
            longestUpdate = std::max(longestUpdate, Clock::now() - start);
            std::this_thread::sleep_for(kFrameSleep);
        }
        return true;
    }

    bool RunUntilDone(const std::vector<RequestPtr>& requests) {
        return RunFramesUntil([&requests] {
            for (const RequestPtr& r : requests)
                if (!r->isDone()) return false;
            return true;
        });
    }

    // The count covers all requests since the server started, so a test that has already finished
    // one waits for 2 to catch its second.
    bool RunUntilServerSees(size_t count) {
        return RunFramesUntil([this, count] { return server.RequestCount() >= count; });
    }

    // BaseUrl ends in a slash, so paths are given without one: "scores" arrives at the server as
    // "/scores".
    RequestPtr GetPath(const std::string& path) { return WebRequest::Get(server.BaseUrl() + path); }

    HttpTestServer       server;
    Clock::duration      longestUpdate{};
};

// Sets the body and leaves the other fields at their defaults, which give a 200 answer; handlers
// change what they need afterwards.
HttpTestServer::Response Body(const std::string& body) {
    HttpTestServer::Response response;
    response.body = body;
    return response;
}

TEST_F(WebRequestTest, GetDeliversBodyAndSendsPathQueryAndUserAgent) {
    server.SetHandler([](const HttpTestServer::Request& r) { return Body("hello " + r.target); });
    Net::SetUserAgent("Skarvers/9.8.7");
    RequestPtr r = GetPath("scores?mode=a%20b&x=1");
    // No Update has run yet, so the request must be unfinished, yet it already counts as in
    // flight.
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(Net::InFlight(), 1);

    ASSERT_TRUE(RunUntilDone({r}));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->responseCode(), 200);
    // The handler echoes the target, so this shows that the query arrived as written: %20 is
    // neither decoded nor escaped a second time to %2520.
    EXPECT_EQ(r->text(), "hello /scores?mode=a%20b&x=1");
    EXPECT_EQ(r->url(), server.BaseUrl() + "scores?mode=a%20b&x=1");
    EXPECT_EQ(Net::InFlight(), 0);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/scores?mode=a%20b&x=1");
    EXPECT_EQ(requests[0].Header("User-Agent"), "Skarvers/9.8.7");
}

TEST_F(WebRequestTest, PostSendsUrlEncodedFormInFieldOrder) {
    server.SetHandler([](const HttpTestServer::Request&) {
        HttpTestServer::Response response = Body("stored");
        response.status = 201;
        response.reason = "Created";
        return response;
    });
    engine::WebForm form;
    form.AddField("gameid", "app-Mode 1");
    form.AddField("appevent", "Score:12345 | Wave:7");
    form.AddField("builddate", 20240131);
    // C3 AB is the UTF-8 form of ë and comes out as %C3%AB. The & inside the value must become
    // %26, or the server would read it as the start of another field.
    form.AddField("name", "Zo\xC3\xAB & co");
    RequestPtr r = WebRequest::Post(server.BaseUrl() + "submit", form);

    ASSERT_TRUE(RunUntilDone({r}));
    EXPECT_EQ(r->error(), "");  // any 2xx is a success
    EXPECT_EQ(r->responseCode(), 201);
    EXPECT_EQ(r->text(), "stored");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const HttpTestServer::Request& sent = requests[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/submit");
    EXPECT_EQ(sent.Header("Content-Type"), "application/x-www-form-urlencoded");
    // With "Expect: 100-continue" a client holds the body back until the server sends an interim
    // reply, which would delay the post.
    EXPECT_EQ(sent.Header("Expect"), "");
    EXPECT_EQ(sent.body,
              "gameid=app-Mode%201&appevent=Score%3A12345%20%7C%20Wave%3A7&builddate=20240131"
              "&name=Zo%C3%AB%20%26%20co");
}

TEST_F(WebRequestTest, ErrorStatusGivesStatusTextAndKeepsBody) {
    struct Case {
        int         status;
        const char* reason;
        const char* expectedError;
    };
    const Case cases[] = {
        {404, "Not Found", "404 Not Found"},
        {500, "Internal Server Error", "500 Internal Server Error"},
        {302, "Found", "302 Found"},  // redirects are reported, not followed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        server.SetHandler([&c](const HttpTestServer::Request&) {
            HttpTestServer::Response response = Body(std::string("page: ") + c.reason);
            response.status = c.status;
            response.reason = c.reason;
            // Sent with each status, though it matters for the 302: a client that followed it
            // would ask for /elsewhere, and the check after the loop would find that target.
            response.headers = {{"Location", "/elsewhere"}};
            return response;
        });
        RequestPtr r = GetPath("status");
        ASSERT_TRUE(RunUntilDone({r}));
        EXPECT_EQ(r->error(), c.expectedError);
        EXPECT_EQ(r->responseCode(), c.status);
        EXPECT_EQ(r->text(), std::string("page: ") + c.reason);
    }
    for (const auto& request : server.Requests()) EXPECT_EQ(request.target, "/status");
}

TEST_F(WebRequestTest, RefusedConnectionFailsWithoutResponse) {
    // Nothing listens on this port, so the connect is refused and no status or body ever arrives;
    // the code stays 0.
    RequestPtr r = WebRequest::Get("http://127.0.0.1:" + std::to_string(HttpTestServer::UnusedPort()) + "/");
    ASSERT_TRUE(RunUntilDone({r}));
    EXPECT_NE(r->error(), "");
    EXPECT_EQ(r->responseCode(), 0);
    EXPECT_EQ(r->text(), "");
}

TEST_F(WebRequestTest, TotalTimeoutEndsUnansweredRequestWithoutBlockingFrames) {
    server.SetHandler([](const HttpTestServer::Request&) {
        HttpTestServer::Response response;
        response.neverAnswer = true;
        return response;
    });
    // The total limit of 0.3 s lies below the connect limit of 1 s, and the server does accept the
    // connection, so it is the total limit that ends this request.
    Net::SetTimeouts(1.0f, 0.3f);
    const auto start = Clock::now();
    RequestPtr r = GetPath("slow");

    ASSERT_TRUE(RunUntilDone({r}));
    const double elapsed = SecondsSince(start);
    EXPECT_NE(r->error(), "");
    EXPECT_EQ(r->responseCode(), 0);
    // One request seen means that it really reached the server and that the timeout did not lead
    // to a retry.
    EXPECT_EQ(server.RequestCount(), 1u);
    // The lower bound sits a little under 0.3 s to allow for timer rounding; ending earlier would
    // mean that something other than the timeout failed the request.
    EXPECT_GE(elapsed, 0.25);
    EXPECT_LT(elapsed, 1.0);
    EXPECT_LT(longestUpdate, kLongestAllowedUpdate);
}

TEST_F(WebRequestTest, ConnectTimeoutEndsStalledConnect) {
    // A full accept queue that is never drained: the kernel drops further connection attempts, so a
    // client's connect stalls until its own timeout.
    testing_support::LoopbackListener stalled(0);
    ASSERT_TRUE(stalled.ok());
    stalled.Fill(2);
    // Here the connect limit is the short one. Ending before 1.0 s then shows that it applied,
    // since the total limit would have taken 2 s.
    Net::SetTimeouts(0.2f, 2.0f);
    const auto start = Clock::now();
    RequestPtr r = WebRequest::Get("http://127.0.0.1:" + std::to_string(stalled.Port()) + "/");

    ASSERT_TRUE(RunUntilDone({r}));
    const double elapsed = SecondsSince(start);
    EXPECT_NE(r->error(), "");
    EXPECT_EQ(r->responseCode(), 0);
    EXPECT_GE(elapsed, 0.15);
    EXPECT_LT(elapsed, 1.0);
}

TEST_F(WebRequestTest, SeveralRequestsProgressAtOnce) {
    const int kDelayMs = 300;
    const int kRequests = 5;
    // The handler can read kDelayMs without a capture because it is a const int with a constant
    // initializer.
    server.SetHandler([](const HttpTestServer::Request& r) {
        HttpTestServer::Response response = Body("answer to " + r.target);
        response.delayMs = kDelayMs;
        return response;
    });
    const auto start = Clock::now();
    std::vector<RequestPtr> requests;
    for (int i = 0; i < kRequests; ++i) requests.push_back(GetPath("r" + std::to_string(i)));
    EXPECT_EQ(Net::InFlight(), kRequests);

    ASSERT_TRUE(RunUntilDone(requests));
    // One after another they would need kRequests * kDelayMs = 1.5 s.
    EXPECT_LT(SecondsSince(start), 1.2);
    // Each answer names its own path, so a body delivered to the wrong request would show up here.
    for (int i = 0; i < kRequests; ++i) {
        EXPECT_EQ(requests[i]->error(), "");
        EXPECT_EQ(requests[i]->text(), "answer to /r" + std::to_string(i));
    }
    EXPECT_EQ(server.RequestCount(), static_cast<size_t>(kRequests));
    EXPECT_EQ(Net::InFlight(), 0);
    EXPECT_LT(longestUpdate, kLongestAllowedUpdate);
}

TEST_F(WebRequestTest, RefusesRemotePlainHttpAndOtherSchemesOnNextUpdate) {
    struct Case {
        const char* url;
        const char* errorPart;
    };
    const Case cases[] = {
        {"http://example.com/submit", kInsecure},
        {"HTTP://EXAMPLE.COM/", kInsecure},
        {"http://10.0.0.1/", kInsecure},
        {"http://127.0.0.1.example.com/", kInsecure},
        {"http://127.0.0.1@example.com/", kInsecure},  // user info, not the host
        {"http://localhost.example.com/", kInsecure},
        {"http://[::2]/", kInsecure},
        {"http://[::ffff:127.0.0.1]/", kInsecure},
        {"ftp://127.0.0.1/", "scheme"},
        {"file:///etc/passwd", "scheme"},
        {"not a url", "url"},
    };
    // All requests are created before the first Update. Even a hopeless URL must give back an
    // unfinished request, so callers find errors in one way, by polling isDone.
    std::vector<RequestPtr> requests;
    for (const Case& c : cases) requests.push_back(WebRequest::Get(c.url));
    for (const RequestPtr& r : requests) EXPECT_FALSE(r->isDone()) << r->url();

    // A single Update has to finish the whole list, as a refusal needs no network traffic.
    // Requests were pushed in table order, so index i matches in both.
    Net::Update();
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        ASSERT_TRUE(requests[i]->isDone());
        // A substring match: the http cases expect the full refusal text, the others just a word
        // that tells which check failed.
        EXPECT_NE(requests[i]->error().find(cases[i].errorPart), std::string::npos) << requests[i]->error();
        EXPECT_EQ(requests[i]->responseCode(), 0);
    }
    EXPECT_EQ(Net::InFlight(), 0);
}

TEST_F(WebRequestTest, AcceptsPlainHttpForLoopbackHosts) {
    const std::string port = std::to_string(server.Port());
    RequestPtr byName = WebRequest::Get("http://localhost:" + port + "/name");
    ASSERT_TRUE(RunUntilDone({byName}));
    EXPECT_EQ(byName->error(), "");

    // Nothing listens there, so these fail, but only once they have tried to connect.
    const std::string elsewhereOnLoopback[] = {
        "http://[::1]:" + std::to_string(HttpTestServer::UnusedPort()) + "/",
        "http://127.8.9.10:" + std::to_string(HttpTestServer::UnusedPort()) + "/",
    };
    for (const std::string& url : elsewhereOnLoopback) {
        SCOPED_TRACE(url);
        RequestPtr r = WebRequest::Get(url);
        ASSERT_TRUE(RunUntilDone({r}));
        EXPECT_NE(r->error(), "");
        // Some error is expected, but it must come from the failed connect and not from the host
        // check, which would mean the address was not taken for loopback.
        EXPECT_EQ(r->error().find("insecure"), std::string::npos) << r->error();
    }
}

TEST_F(WebRequestTest, HttpsIsAttemptedAndFailsAgainstPlainServer) {
    // The server speaks plain HTTP, so the TLS handshake cannot complete. Failing there, without
    // the "insecure" text, shows that https got past the scheme check.
    RequestPtr r = WebRequest::Get("https://127.0.0.1:" + std::to_string(server.Port()) + "/");
    ASSERT_TRUE(RunUntilDone({r}));
    EXPECT_NE(r->error(), "");
    EXPECT_EQ(r->error().find("insecure"), std::string::npos) << r->error();
    EXPECT_EQ(r->responseCode(), 0);
}

TEST_F(WebRequestTest, BodyOverTheLimitFailsWithEmptyText) {
    const size_t kLimit = 1000;
    Net::SetMaxResponseBytes(kLimit);
    struct Case {
        size_t bodySize;
        // A declared length can be judged from the header, while an undeclared one shows its size
        // only as the bytes arrive, so both ways need a case.
        bool   declared;  // with Content-Length, or ending at connection close
    };
    // The limit itself is still allowed: 1000 bytes pass and 1001 fail. The last case sends 64000
    // bytes without a declared length.
    const Case cases[] = {{kLimit, true}, {kLimit + 1, true}, {kLimit, false}, {kLimit + 1, false},
                          {64 * kLimit, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bodySize << (c.declared ? " declared" : " undeclared"));
        server.SetHandler([&c](const HttpTestServer::Request&) {
            HttpTestServer::Response response = Body(std::string(c.bodySize, 'x'));
            response.contentLength = c.declared;
            return response;
        });
        RequestPtr r = GetPath("big");
        ASSERT_TRUE(RunUntilDone({r}));
        if (c.bodySize <= kLimit) {
            EXPECT_EQ(r->error(), "");
            EXPECT_EQ(r->text().size(), c.bodySize);
        } else {
            EXPECT_EQ(r->error(), "response too large");
            // What had arrived before the limit was hit is dropped, so a caller cannot mistake a
            // cut-off body for a whole one.
            EXPECT_EQ(r->text(), "");
        }
    }
}

TEST_F(WebRequestTest, AbortEndsRequestAtOnceAndLeavesFinishedOnesAlone) {
    RequestPtr finished = GetPath("quick");
    ASSERT_TRUE(RunUntilDone({finished}));
    // Aborting a finished request changes nothing; its empty error still marks a success.
    finished->Abort();
    EXPECT_EQ(finished->error(), "");

    server.SetHandler([](const HttpTestServer::Request&) {
        HttpTestServer::Response response;
        response.neverAnswer = true;
        return response;
    });
    RequestPtr r = GetPath("never");
    // The "quick" request was the first, so a count of 2 means that this one has reached the
    // server and the abort hits it midway.
    ASSERT_TRUE(RunUntilServerSees(2));
    r->Abort();
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "aborted");
    EXPECT_EQ(Net::InFlight(), 0);
    // An Update after the abort must not replace the result or finish the request a second time.
    Net::Update();
    EXPECT_EQ(r->error(), "aborted");

    // The refusal would be delivered by the next Update. Aborting before that wins, so the error
    // is "aborted" and not the insecure-http text.
    RequestPtr refused = WebRequest::Get("http://example.com/");
    refused->Abort();
    EXPECT_EQ(refused->error(), "aborted");
    EXPECT_EQ(Net::InFlight(), 0);
}

TEST_F(WebRequestTest, RequestNobodyHoldsStillCompletes) {
    // The returned pointer is dropped at once, so Net itself must keep the request alive until it
    // completes.
    GetPath("fire-and-forget");
    EXPECT_EQ(Net::InFlight(), 1);
    ASSERT_TRUE(RunFramesUntil([] { return Net::InFlight() == 0; }));
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(WebRequestTest, ShutdownAbortsEverythingAndNetStartsAgainAfterwards) {
    server.SetHandler([](const HttpTestServer::Request&) {
        HttpTestServer::Response response;
        response.neverAnswer = true;
        return response;
    });
    RequestPtr held = GetPath("held");
    // Nobody holds this one, so its end can be seen only through InFlight dropping to 0 after the
    // shutdown.
    GetPath("unheld");
    ASSERT_TRUE(RunUntilServerSees(2));

    Net::Shutdown();
    EXPECT_TRUE(held->isDone());
    EXPECT_EQ(held->error(), "aborted");
    EXPECT_EQ(Net::InFlight(), 0);

    server.SetHandler([](const HttpTestServer::Request&) { return Body("again"); });
    // No start call is needed after Shutdown; making a new request is enough to bring Net back
    // into use.
    RequestPtr after = GetPath("after");
    ASSERT_TRUE(RunUntilDone({after}));
    EXPECT_EQ(after->text(), "again");
}

}  // namespace
