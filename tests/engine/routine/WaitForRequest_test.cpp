/*
 * Runs a web request against a local test server from inside a routine and checks that frames keep
 * running until the answer arrives. The component starts the routine, which suspends on the
 * request and then copies the outcome into fields that the test polls.
 */
#include "engine/net/WaitForRequest.h"

#include "engine/core/World.h"
#include "fixture/EngineFixture.h"
#include "support/HttpTestServer.h"

#include <chrono>
#include <thread>

namespace {

// Fetches a page the way the game's online code does: a routine that waits for the request.
class Fetcher : public engine::Component {
public:
    std::string url, text, error;
    bool finished = false;

    // The test sets url after adding the component, which works because Start waits for the first
    // frame.
    void Start() override { StartRoutine(Fetch()); }
    engine::Routine Fetch() {
        auto request = engine::WebRequest::Get(url);
        co_await engine::WaitFor(request);
        text = request->text();
        error = request->error();
        // Set last, so text and error are already filled in when the polling loop ends.
        finished = true;
    }
};

using WaitForRequestTest = EngineTest;

TEST_F(WaitForRequestTest, RoutineResumesWithTheResponseWhileFramesGoOn) {
    testing_support::HttpTestServer server([](const testing_support::HttpTestServer::Request&) {
        testing_support::HttpTestServer::Response r;
        r.body = "42";
        r.delayMs = 50;
        return r;
    });
    auto* fetcher = engine::CreateObject("fetcher")->AddComponent<Fetcher>();
    fetcher->url = server.BaseUrl() + "getbest";
    int frames = 0;
    // Real time limits the loop, so a request that never completes fails the test and does not
    // hang it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fetcher->finished && std::chrono::steady_clock::now() < deadline) {
        RunFrames(1);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(fetcher->finished);
    EXPECT_EQ(fetcher->text, "42");
    EXPECT_EQ(fetcher->error, "");
    EXPECT_GT(frames, 3) << "the frames kept running while the request was in flight";
}

}  // namespace
