#include "app/App.h"

#include "engine/log/Log.h"

#include "app/WindowStage.h"
#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/gui/Gui.h"
#include "engine/input/CombinedInput.h"
#include "engine/window/DefaultAxes.h"
#include "engine/input/ScriptedInput.h"
#include "engine/net/Net.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ImageFile.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/FrameLimiter.h"
#include "engine/time/Time.h"

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace app {

namespace {

constexpr float kFixedStep = 1.0f / 60.0f;
std::atomic<bool> gStopRequested{false};
engine::ScriptedInput* gScript = nullptr;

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
        .Add("game_time_s", engine::Time::UnscaledTimeSinceStart())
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

// Asset folders: the build's own (fonts copied from the system) and the committed assets.
void AddAssetRoots() {
    engine::Resources::AddRoot(SKARVERS_BUILD_ASSETS);
    engine::Resources::AddRoot(SKARVERS_SOURCE_ASSETS);
    // The game's face when the build found it, else the fallback every build has.
    const std::string fonts = std::string(SKARVERS_BUILD_ASSETS) + "/Fonts/";
    const bool        play  = std::filesystem::exists(fonts + "Play-Regular.ttf");
    engine::Gui::SetDefaultFontFile(fonts + (play ? "Play-Regular.ttf" : "DejaVuSans.ttf"));
    engine::Gui::RegisterResourceLoaders();
    engine::AudioMixer::RegisterResourceLoaders();
    engine::ImageFile::RegisterResourceLoaders();
}

void PressKeyNextFrame(int keyCode) {
    if (gScript) gScript->Press(engine::Time::FrameCount() + 1, static_cast<engine::KeyCode>(keyCode));
}

int Run(const Options& options, const Game& game) {
    engine::Log::SetLevel(options.logLevel);
    auto script = std::make_unique<engine::ScriptedInput>();
    gScript = script.get();
    struct ScriptGone {
        ~ScriptGone() { gScript = nullptr; }
    } scriptGone;
    std::string error;
    if (!engine::ScriptedInput::Parse(options.keys, *script, error)) {
        std::fprintf(stderr, "skarvers: %s\n%s", engine::Log::Printable(error).c_str(), Usage().c_str());
        return 2;
    }
    if (!options.screenshot.empty() && options.headless) {
        std::fprintf(stderr, "skarvers: --screenshot needs a window; leave out --headless\n%s", Usage().c_str());
        return 2;
    }
    if (!options.screenshot.empty() && options.frames < 0 && options.seconds < 0) {
        std::fprintf(stderr, "skarvers: --screenshot needs --frames or --seconds\n%s", Usage().c_str());
        return 2;
    }

    std::unique_ptr<WindowStage> window;
    if (!options.headless) {
        std::string why;
        window = WindowStage::Open(options, why);
        if (!window) {
            if (!options.screenshot.empty()) {
                engine::Log::Error("skarvers", "no window for the screenshot: " + why);
                return 1;
            }
            engine::Log::Warning("skarvers", "no window (" + why + "); running headless");
        }
    }
    // A screenshot run captures a chosen frame: it steps game time by the fixed step, so the picture
    // is the same however fast the machine draws.
    const bool realTime = window != nullptr && options.screenshot.empty();
    engine::CombinedInput input(window ? &window->input() : nullptr, script.get());

    engine::Prefs::SetKeepsLarger(game.keepsLarger);
    engine::EngineConfig config;
    config.appName = "skarvers";
    config.dataDir = options.dataDir;
    config.seed    = options.seed;
    config.seeded  = options.seeded;
    config.input   = &input;
    engine::Engine engine(config);
    struct AudioDevice {
        explicit AudioDevice(bool open) { if (open) engine::AudioMixer::OpenDevice(); }
        ~AudioDevice() { engine::AudioMixer::CloseDevice(); }
    } audioDevice(window != nullptr);
    if (window) engine.AddStage(window.get());
    AddAssetRoots();
    engine::DefineDefaultAxes();
    engine::Net::SetUserAgent("Skarvers/" + VersionNumber());

    RegisterPlatformResource(options.platform);
    if (game.registerAll) game.registerAll(options);
    for (const std::string& name : {game.firstScene, options.start}) {
        if (!name.empty() && !engine::SceneManager::IsRegistered(name)) {
            std::fprintf(stderr, "skarvers: unknown scene '%s'\n%s", engine::Log::Printable(name).c_str(), Usage().c_str());
            return 2;
        }
    }

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    engine::SceneManager::LoadScene(game.firstScene);
    bool startPending = !options.start.empty();
    const long limit = FrameLimit(options);
    RunStats stats;
    engine::FrameLimiter limiter;

    for (long frame = 0; limit < 0 || frame < limit; ++frame) {
        if (gStopRequested || engine.quitRequested()) break;
        const float step = realTime ? limiter.Wait(engine::Time::TargetFrameRate() > 0 ? engine::Time::TargetFrameRate() : 60)
                                    : kFixedStep;
        if (window && !options.screenshot.empty() && frame == limit - 1) window->RequestScreenshot(options.screenshot);
        const double cpu0 = RunStats::ThreadCpuMs();
        engine.RunFrame(frame == 0 ? kFixedStep : step);
        stats.AddFrame(RunStats::ThreadCpuMs() - cpu0);
        // Boot first: the first scene gets its start frame (and the loads it asks for) before the jump.
        if (startPending && frame >= 1 && !engine::SceneManager::HasPending()) {
            if (game.openStart) game.openStart(options.start);
            else engine::SceneManager::LoadScene(options.start);
            startPending = false;
        }
    }

    if (options.summary) PrintSummary(game, engine, stats);
    if (window && !options.screenshot.empty() && !window->screenshotWritten()) {
        engine::Log::Error("skarvers", "no screenshot was written to " + options.screenshot);
        return 1;
    }
    return 0;
}

}  // namespace app
