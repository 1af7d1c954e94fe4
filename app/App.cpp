#include "app/App.h"

#include "engine/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/net/Net.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/FrameLimiter.h"
#include "engine/time/Time.h"

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>

namespace app {

namespace {

constexpr float kFixedStep = 1.0f / 60.0f;
std::atomic<bool> gStopRequested{false};

extern "C" void OnStopSignal(int) { gStopRequested = true; }

// The device kind the game sees comes from the "brelconfig" text resource, as on the shipped builds:
// "pc" on desktops, "tv" on television boxes, absent on touch devices.
void RegisterPlatformResource(const std::string& platform) {
    if (platform == "touch") return;
    engine::Resources::Register("brelconfig", [platform] { return std::make_shared<engine::TextAsset>(platform); });
}

long FrameLimit(const Options& o) {
    long limit = o.frames;
    if (o.seconds >= 0.0) {
        const long fromSeconds = static_cast<long>(std::llround(o.seconds / kFixedStep));
        limit = limit < 0 ? fromSeconds : std::min(limit, fromSeconds);
    }
    return limit;
}

void PrintSummary(const Game& game, engine::Engine& engine, const RunStats& stats) {
    JsonLine frameMs;
    frameMs.Add("p50", stats.Percentile(50)).Add("p99", stats.Percentile(99)).Add("max", stats.Max());
    JsonLine line;
    line.Add("frames", static_cast<long>(stats.frames()))
        .Add("game_time_s", engine::Time::TimeSinceStart())
        .Add("scene", engine::SceneManager::ActiveScene().name)
        .Add("objects", static_cast<long>(engine.world().ObjectCount()))
        .AddRaw("frame_ms", frameMs.str())
        .Add("peak_rss_mb", RunStats::PeakRssMb())
        .Add("scenes", engine::SceneManager::History());
    if (game.addSummary) game.addSummary(line);
    std::printf("%s\n", line.str().c_str());
    std::fflush(stdout);
}

}  // namespace

int Run(const Options& options, const Game& game) {
    auto input = std::make_unique<engine::ScriptedInput>();
    std::string error;
    if (!engine::ScriptedInput::Parse(options.keys, *input, error)) {
        std::fprintf(stderr, "skarvers: %s\n%s", error.c_str(), Usage().c_str());
        return 2;
    }

    const bool realTime = !options.headless;
    if (realTime)
        std::fprintf(stderr, "skarvers: this build has no window backend yet; running without a window\n");

    engine::EngineConfig config;
    config.appName = "skarvers";
    config.dataDir = options.dataDir;
    config.seed    = options.seed;
    config.seeded  = options.seeded;
    config.input   = input.get();
    engine::Engine engine(config);
    engine::Net::SetUserAgent("Skarvers/" + VersionNumber());

    RegisterPlatformResource(options.platform);
    if (game.registerAll) game.registerAll(options);
    for (const std::string& name : {game.firstScene, options.start}) {
        if (!name.empty() && !engine::SceneManager::IsRegistered(name)) {
            std::fprintf(stderr, "skarvers: unknown scene '%s'\n%s", name.c_str(), Usage().c_str());
            return 2;
        }
    }

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    engine::SceneManager::LoadScene(game.firstScene);
    bool startPending = !options.start.empty();
    const long limit = FrameLimit(options);
    RunStats stats;
    if (limit > 0) stats.Reserve(static_cast<size_t>(limit));
    engine::FrameLimiter limiter;

    for (long frame = 0; limit < 0 || frame < limit; ++frame) {
        if (gStopRequested || engine.quitRequested()) break;
        const float step = realTime ? limiter.Wait(engine::Time::TargetFrameRate() > 0 ? engine::Time::TargetFrameRate() : 60)
                                    : kFixedStep;
        const double cpu0 = RunStats::ThreadCpuMs();
        engine.RunFrame(frame == 0 ? kFixedStep : step);
        stats.AddFrame(RunStats::ThreadCpuMs() - cpu0);
        // Boot first: the first scene gets its start frame (and the loads it asks for) before the jump.
        if (startPending && frame >= 1 && !engine::SceneManager::HasPending()) {
            engine::SceneManager::LoadScene(options.start);
            startPending = false;
        }
    }

    if (options.summary) PrintSummary(game, engine, stats);
    return 0;
}

}  // namespace app
