// Two games in one process are two contexts: each plays exactly as it would in a process of its own,
// whether they run one after the other or side by side, a frame each in turn.
#include "app/App.h"
#include "app/Options.h"
#include "app/RunStats.h"

#include "engine/Engine.h"
#include "engine/context/Context.h"
#include "engine/input/CombinedInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The flags of one seeded autopilot game; --seconds and --data-dir are added where it runs.
struct GameFlags {
    const char* name;
    std::vector<std::string> flags;
};

const GameFlags kGames[] = {
    {"basic, seed 7", {"--headless", "--autopilot", "--start", "initgame", "--seed", "7", "--view", "basic"}},
    {"third, seed 8", {"--headless", "--autopilot", "--start", "initgame", "--seed", "8", "--view", "third"}},
};
constexpr int kSeconds = 240;  // long enough for a game over and the next game's start

// What the app's Run does for a headless game, a frame at a time, in a context of its own.
class HeadlessGame {
public:
    HeadlessGame(const GameFlags& setup, const std::string& dataDir) {
        const engine::Context::Use use(context_);
        std::vector<std::string> args{"skarvers"};
        args.insert(args.end(), setup.flags.begin(), setup.flags.end());
        args.insert(args.end(), {"--data-dir", dataDir});
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        std::string error;
        EXPECT_TRUE(app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options_, error)) << error;
        game_ = app::SkarversGame();
        app::SetRunScript(&script_);
        app::PrepareStore(game_);
        engine::EngineConfig config;
        config.appName = "skarvers";
        config.dataDir = options_.dataDir;
        config.seed    = options_.seed;
        config.seeded  = options_.seeded;
        config.input   = &input_;
        engine_ = std::make_unique<engine::Engine>(config);
        EXPECT_TRUE(app::BootGame(options_, game_, error)) << error;
        engine::SceneManager::LoadScene(game_.firstScene);
        startPending_ = !options_.start.empty();
    }
    ~HeadlessGame() {
        const engine::Context::Use use(context_);
        engine_.reset();
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    void Step() {
        engine_->RunFrame(kStep);  // makes this game's context current
        app::OpenStartWhenBooted(options_, game_, frame_++, startPending_);
    }

    // The run summary's figures in its order, without the timings.
    std::string Figures() {
        const engine::Context::Use use(context_);
        app::JsonLine line;
        line.Add("frames", frame_)
            .Add("game_time_s", engine::Time::UnscaledTimeSinceStart())
            .Add("scene", engine::SceneManager::ActiveScene().name)
            .Add("objects", static_cast<long>(engine_->world().ObjectCount()))
            .Add("scenes", engine::SceneManager::History());
        game_.addSummary(line);
        return line.str();
    }

private:
    engine::Context              context_;
    app::Options                 options_;
    app::Game                    game_;
    engine::ScriptedInput        script_;
    engine::CombinedInput        input_{nullptr, &script_};
    std::unique_ptr<engine::Engine> engine_;
    long                         frame_ = 0;
    bool                         startPending_ = false;
};

// Removes from `text` the stretch from `from` to the end of the first `to` after it.
void Drop(std::string& text, const std::string& from, const std::string& to) {
    const size_t start = text.find(from);
    if (start == std::string::npos) return;
    const size_t end = text.find(to, start + from.size());
    if (end != std::string::npos) text.erase(start, end + to.size() - start);
}

// The same game's summary from a process of its own, without the timings; "" when it cannot run.
std::string FiguresOfOwnProcess(const GameFlags& setup) {
    const char* bin = std::getenv("SKARVERS_BIN");
    if (!bin) return "";
    const testing_support::TempDir dir;
    std::string command = std::string(bin);
    for (const std::string& f : setup.flags) command += " " + f;
    command += " --seconds " + std::to_string(kSeconds) + " --summary --log-level off --data-dir " + dir.path();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    std::string out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    if (pclose(pipe) != 0) return "";
    while (!out.empty() && out.back() == '\n') out.pop_back();
    Drop(out, "\"frame_ms\": {", "}, ");
    Drop(out, "\"peak_rss_mb\": ", ", ");
    return out;
}

class TwoGamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own context stays current only between the games; each game has its own.
        engine::Context::SetCurrent(nullptr);
        for (const GameFlags& s : kGames) {
            expected_.push_back(FiguresOfOwnProcess(s));
            if (expected_.back().empty()) GTEST_SKIP() << "no game binary to compare with (SKARVERS_BIN)";
        }
    }
    static constexpr long kFrames = kSeconds * 60L;
    std::vector<std::string> expected_;
};

TEST_F(TwoGamesTest, OneAfterTheOtherEachPlaysAsInAProcessOfItsOwn) {
    for (size_t i = 0; i < std::size(kGames); ++i) {
        SCOPED_TRACE(kGames[i].name);
        const testing_support::TempDir dir;
        HeadlessGame game(kGames[i], dir.path());
        for (long f = 0; f < kFrames; ++f) game.Step();
        EXPECT_EQ(game.Figures(), expected_[i]);
    }
    EXPECT_EQ(engine::Context::CurrentOrNull(), nullptr) << "each game put back the context before it";
}

TEST_F(TwoGamesTest, SideBySideAFrameEachInTurnEachPlaysAsInAProcessOfItsOwn) {
    const testing_support::TempDir dirA, dirB;
    HeadlessGame a(kGames[0], dirA.path());
    HeadlessGame b(kGames[1], dirB.path());
    for (long f = 0; f < kFrames; ++f) {
        a.Step();
        b.Step();
    }
    EXPECT_EQ(a.Figures(), expected_[0]) << kGames[0].name;
    EXPECT_EQ(b.Figures(), expected_[1]) << kGames[1].name;
}

}  // namespace
