#include "engine/net/Net.h"
#include "engine/net/WebRequest.h"
#include "support/HttpTestServer.h"
#include "support/LoopbackListener.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Net;
using engine::WebRequest;
using testing_support::HttpTestServer;
using Clock = std::chrono::steady_clock;

const auto kFrameBudget   = std::chrono::milliseconds(17);   // one frame at 60 Hz
// Under AddressSanitizer on a loaded machine curl's and OpenSSL's teardown alone take about 200 ms; there
// the check is that quitting does not wait for the server (30 s here), not the product's figure.
#if defined(__SANITIZE_ADDRESS__)
const auto kShutdownLimit = std::chrono::milliseconds(1000);
#else
const auto kShutdownLimit = std::chrono::milliseconds(100);
#endif
const auto kDeadline      = std::chrono::seconds(10);

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The main thread's own time: what a frame pays, whatever else the machine runs meanwhile.
Clock::duration ThreadCpu() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

// `openssl s_server` answering https on a loopback port with the test's certificates.
class HttpsServer {
public:
    explicit HttpsServer(const std::string& dir) : certificates_(dir) {
        made_ = certificates_.made;
        if (!made_) return;
        port_ = HttpTestServer::UnusedPort();
        pid_  = fork();
        if (pid_ == 0) {
            const std::string port = std::to_string(port_);
            const std::string cert = certificates_.certFile, key = certificates_.keyFile;
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", port.c_str(), "-cert", cert.c_str(),
                   "-key", key.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        made_ = pid_ > 0 && WaitUntilListening();
    }
    ~HttpsServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    HttpsServer(const HttpsServer&)            = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    bool        ok() const { return made_; }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::string CaFile() const { return certificates_.caFile; }

private:
    bool WaitUntilListening() const {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline) {
            const int   fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family      = AF_INET;
            address.sin_port        = htons(static_cast<uint16_t>(port_));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const bool up = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            close(fd);
            if (up) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    testing_support::TestCertificates certificates_;
    int         port_ = 0;
    pid_t       pid_  = -1;
    bool        made_ = false;
};

class HttpsTest : public ::testing::Test {
protected:
    void TearDown() override {
        Net::Shutdown();
        Net::SetCaFile("");
    }

    // The frame loop in miniature; returns the longest Update in the main thread's CPU time.
    Clock::duration RunFramesUntilDone(const std::vector<std::shared_ptr<WebRequest>>& requests) {
        Clock::duration longest{};
        const auto      deadline = Clock::now() + kDeadline;
        auto allDone = [&] { return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->isDone(); }); };
        while (!allDone() && Clock::now() < deadline) {
            const auto start = ThreadCpu();
            Net::Update();
            longest = std::max(longest, ThreadCpu() - start);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return longest;
    }

    testing_support::TempDir dir;
};

TEST_F(HttpsTest, HandshakesRunOffTheFrameAndTheTestTrustStoreIsWhatVerifies) {
    HttpsServer server(dir.path());
    ASSERT_TRUE(server.ok()) << "openssl could not make the certificates or serve them";

    // Verification is on: the system's store does not know the test's authority.
    auto untrusted = WebRequest::Get(server.Url());
    RunFramesUntilDone({untrusted});
    ASSERT_TRUE(untrusted->isDone());
    EXPECT_FALSE(untrusted->error().empty());
    EXPECT_EQ(untrusted->responseCode(), 0);

    Net::SetCaFile(server.CaFile());
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < 8; ++i) requests.push_back(WebRequest::Get(server.Url()));
    const Clock::duration longest = RunFramesUntilDone(requests);
    for (const auto& r : requests) {
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(r->error(), "");
        EXPECT_EQ(r->responseCode(), 200);
    }
    RecordProperty("longest_update_ms", std::to_string(Ms(longest)));
    EXPECT_LT(longest, kFrameBudget) << Ms(longest) << " ms";
}

TEST_F(HttpsTest, QuittingWithAHandshakeInFlightTakesUnderATenthOfASecond) {
    // Takes the connection and never answers the TLS hello.
    testing_support::LoopbackListener silent(16);
    ASSERT_TRUE(silent.ok()) << "no loopback port to listen on";
    Net::SetTimeouts(30.0f, 60.0f);
    // The best of three, so a busy machine's scheduling does not count; waiting for the server or a
    // timeout would fail every one.
    Clock::duration best = std::chrono::hours(1);
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto request = WebRequest::Get("https://127.0.0.1:" + std::to_string(silent.Port()) + "/");
        for (int frame = 0; frame < 20; ++frame) {
            Net::Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(request->isDone()) << request->error();
        const auto start = Clock::now();
        Net::Shutdown();
        best = std::min(best, Clock::now() - start);
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->error(), "aborted");
    }
    Net::SetTimeouts(10.0f, 30.0f);
    RecordProperty("shutdown_ms", std::to_string(Ms(best)));
    EXPECT_LT(best, kShutdownLimit) << Ms(best) << " ms";
}

}  // namespace
