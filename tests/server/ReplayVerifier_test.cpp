/*
 * Drives the replay verifier directly, with no server in front: it has the game binary play a
 * replay again and holds the outcome against a claimed score. The fixture records one genuine game
 * for each test and keeps it both as bytes and decoded, and the tests make their altered copies
 * from these. Verify returns its finding to the caller, while Submit queues the work and reports
 * through a callback. Doctored files, the limits put on the child process and a full queue are
 * covered in turn.
 */
#include "server/ReplayVerifier.h"

#include "replay/ReplayFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the game maps far more address space than any limit would allow
#else
constexpr bool kSanitized = false;
#endif

// Keeps the default limits except in a sanitizer build, where a memory limit of zero lifts the
// bound so that the game can start.
ReplayLimits Limits() {
    ReplayLimits limits;
    if (kSanitized) limits.memoryBytes = 0;
    return limits;
}

std::string GameBinary() {
    const char* bin = std::getenv("SKARVERS_BIN");
    return bin ? bin : "";
}

// A real game: the autopilot plays 40 seconds headless; its replay file's bytes.
std::string RecordGame(const testing_support::TempDir& dir) {
    const std::string command = GameBinary() + " --headless --data-dir " + (dir / "data") +
                                " --start initgame --autopilot --seconds 40 --seed 5 --view basic --log-level off";
    // An empty string stands for a failed run as well as for a run that left no game file; SetUp
    // asserts on it before it decodes.
    if (std::system(command.c_str()) != 0) return "";
    for (const auto& e : std::filesystem::directory_iterator(dir / "data/replays")) {
        if (e.path().filename().string().rfind("game-", 0) != 0) continue;
        std::ifstream in(e.path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return "";
}

// Encoding the altered replay anew gives a well-formed file, so the verifier has to find the
// change by playing it. A byte changed directly in the file is refused instead.
std::string Bytes(const replay::Replay& r) {
    const std::vector<uint8_t> b = replay::Encode(r);
    return std::string(b.begin(), b.end());
}

class ReplayVerifierTest : public testing::Test {
protected:
    void SetUp() override {
        if (GameBinary().empty()) GTEST_SKIP() << "SKARVERS_BIN is not set";
        game_ = RecordGame(dir_);
        ASSERT_FALSE(game_.empty());
        std::string error;
        ASSERT_TRUE(replay::Decode(std::vector<uint8_t>(game_.begin(), game_.end()), decoded_, error)) << error;
        ASSERT_GT(decoded_.result.score, 0);
    }
    testing_support::TempDir dir_;
    std::string game_;
    replay::Replay decoded_;
};

TEST_F(ReplayVerifierTest, ARealGameIsVerifiedAndEveryDoctoredOneRefused) {
    ReplayVerifier verifier(GameBinary(), dir_ / "work", Limits(), 8, 1);
    const Verification real = verifier.Verify(game_, decoded_.result.score);
    EXPECT_TRUE(real.verified()) << real.detail;
    EXPECT_EQ(real.score, decoded_.result.score);

    replay::Replay changedInput = decoded_;  // the ship fires where the player did not
    // The inputs change from a quarter to half of the way, frames 600 to 1199 of 2400, while the
    // recorded result stays as it was.
    for (size_t i = changedInput.frames.size() / 4; i < changedInput.frames.size() / 2; ++i)
        changedInput.frames[i].commands.fire = !changedInput.frames[i].commands.fire;
    replay::Replay changedScore = decoded_;  // the file claims more than the game scored
    changedScore.result.score += 1000;
    replay::Replay changedSeed = decoded_;   // other rocks
    changedSeed.random[0] ^= 1;
    std::string garbage = game_;
    // Flips a single bit of the middle byte, so the length stays the same and only the content is
    // damaged.
    garbage[garbage.size() / 2] ^= 0x40;

    struct Case {
        const char* name;
        std::string bytes;
        int claimed;
        Verification::Outcome outcome;
    };
    // Mismatch is for a readable replay whose game does not bear out the claim, Refused for bytes
    // not accepted as a replay. In the second case file and claim are both 1000 too high and agree
    // with each other, so only the game as played again can contradict them.
    const Case cases[] = {
        {"a changed input", Bytes(changedInput), decoded_.result.score, Verification::Outcome::Mismatch},
        {"a changed score in the file", Bytes(changedScore), changedScore.result.score, Verification::Outcome::Mismatch},
        {"a changed seed", Bytes(changedSeed), decoded_.result.score, Verification::Outcome::Mismatch},
        {"a claim above the replay's score", game_, decoded_.result.score + 10, Verification::Outcome::Mismatch},
        {"a damaged file", garbage, decoded_.result.score, Verification::Outcome::Refused},
        {"not a replay", "score=99999", 99999, Verification::Outcome::Refused},
    };
    for (const Case& c : cases) {
        const Verification v = verifier.Verify(c.bytes, c.claimed);
        // One side is made a std::string so that the characters are compared and not two pointers;
        // names also read better than enum numbers in a failure.
        EXPECT_EQ(Verification::Name(v.outcome), std::string(Verification::Name(c.outcome))) << c.name << ": " << v.detail;
        EXPECT_FALSE(v.detail.empty()) << c.name;
    }
}

TEST_F(ReplayVerifierTest, TheChildsLimitsHold) {
    // A sanitizer build cannot run under a memory limit, so it leaves this half out and still
    // tests the time limit.
    if (!kSanitized) {
        ReplayLimits tight;
        tight.memoryBytes = size_t{8} << 20;  // the game cannot even start in 8 MB of address space
        // Verify needs no worker, as it does the check for its caller; hence the zero.
        ReplayVerifier small(GameBinary(), dir_ / "work", tight, 1, 0);
        const Verification v = small.Verify(game_, decoded_.result.score);
        EXPECT_EQ(v.outcome, Verification::Outcome::Failed) << v.detail;
    }

    ReplayLimits hurried = Limits();
    // A hundredth of a second is far too short for the game, so this limit must strike. The result
    // has to name the time as the reason and arrive within five seconds.
    hurried.wallSeconds = 0.01;
    ReplayVerifier quick(GameBinary(), dir_ / "work", hurried, 1, 0);
    const Verification late = quick.Verify(game_, decoded_.result.score);
    EXPECT_EQ(late.outcome, Verification::Outcome::Failed);
    EXPECT_NE(late.detail.find("time"), std::string::npos) << late.detail;
    EXPECT_LT(late.seconds, 5.0);
}

TEST_F(ReplayVerifierTest, ABurstFillsTheQueueAndTheRestIsRefusedAtOnce) {
    std::mutex m;
    std::condition_variable finished;
    int verified = 0, done = 0;
    int accepted = 0, refused = 0;
    {
        // The mutex, the condition variable and the counters are declared outside this block, so
        // they outlive the verifier whose callbacks use them.
        ReplayVerifier verifier(GameBinary(), dir_ / "work", Limits(), 4, 2);
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 40; ++i) {
            // The callback runs on the worker threads, so it changes its counters under the mutex.
            // The counts of accepted and refused belong to the test's own thread and need no lock.
            const bool queued = verifier.Submit(game_, decoded_.result.score, [&](const Verification& v) {
                std::lock_guard<std::mutex> lock(m);
                if (v.verified()) ++verified;
                ++done;
                finished.notify_all();
            });
            queued ? ++accepted : ++refused;
        }
        const double submitting = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_LT(submitting, 0.5) << "submitting never waits for a check";
        EXPECT_LE(verifier.queued(), 4u);
        std::unique_lock<std::mutex> lock(m);
        // The condition is tested before the first wait, so checks that finished earlier are not
        // missed. After 60 seconds the wait gives up, and the comparison of verified with accepted
        // then reports what is lacking.
        finished.wait_for(lock, std::chrono::seconds(60), [&] { return done >= accepted; });
    }
    EXPECT_GE(accepted, 4);
    EXPECT_LE(accepted, 4 + 2 + 2);  // the queue and what the two workers had taken by then
    EXPECT_EQ(accepted + refused, 40);
    EXPECT_EQ(verified, accepted);
}

}  // namespace
