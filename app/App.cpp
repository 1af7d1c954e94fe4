#include "app/App.h"

#include "engine/log/Log.h"

#include "app/AssetFolders.h"
#include "app/ReplayViewer.h"
#include "app/WindowStage.h"
#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/gui/Gui.h"
#include "engine/input/CombinedInput.h"
#include "engine/window/DefaultAxes.h"
#include "engine/input/ScriptedInput.h"
#include "engine/net/Net.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ImageFile.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/StepGrid.h"
#include "engine/time/Time.h"

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace app {

namespace {

constexpr float kFixedStep = 1.0f / 60.0f;
constexpr double kPresentTolerance = 1.0;  // ms either side of the frame period: an even present
std::atomic<bool> gStopRequested{false};  // the process's: set by a signal

// The run's scripted input, which the autopilot presses keys through.
engine::ScriptedInput*& RunScript() {
    struct Slot {
        engine::ScriptedInput* script = nullptr;
    };
    return engine::Context::Current().Get<Slot>().script;
}

// Sets a flag and nothing else, as little more is allowed in a signal handler. The loop in Run
// sees it before its next frame, so the summary is still printed and the destructors run.
extern "C" void OnStopSignal(int) { gStopRequested = true; }

// The run's showings of kept games: whether it can, the one asked for in this frame, and the "replay"
// objects of those shown (the summary's "watched").
struct WatchRequest {
    std::string file;
    bool        anyInputEnds = false;
};
struct RunWatches {
    bool                         possible = false;
    std::optional<WatchRequest>  pending;
    std::vector<std::string>     shown;
};
RunWatches& Watches() { return engine::Context::Current().Get<RunWatches>(); }

// The device kind the game sees comes from the "brelconfig" text resource, as on the shipped builds:
// "pc" on desktops, "tv" on television boxes, absent on touch devices.
void RegisterPlatformResource(const std::string& platform) {
    if (platform == "touch") return;
    // The lambda holds its own copy of the platform name, so it can load the resource after the
    // caller's options are gone.
    engine::Resources::Register("brelconfig", [platform] { return std::make_shared<engine::TextAsset>(platform); });
}

// Turns --frames and --seconds into one frame count; the smaller wins and -1 means no limit.
// Rounding matters because the float step is slightly above 1/60: 2 seconds divide to about
// 119.99999, which a plain cast would cut to 119 instead of 120.
long FrameLimit(const Options& o) {
    long limit = o.frames;
    if (o.seconds >= 0.0) {
        const long fromSeconds = static_cast<long>(std::llround(o.seconds / kFixedStep));
        limit = limit < 0 ? fromSeconds : std::min(limit, fromSeconds);
    }
    return limit;
}

// A window's present intervals: their spread, and how many came within kPresentTolerance of the period.
struct Presents {
    RunStats intervals;
    long     even = 0;

    // At 60 frames a second the period is 16.67 ms, so an interval of 17.5 ms counts as even and
    // one of 33.3 ms, a missed present, does not.
    void Add(double ms, double periodMs) {
        intervals.AddFrame(ms);
        if (std::fabs(ms - periodMs) <= kPresentTolerance) ++even;
    }
};

// Falls back to 60 when no positive rate is set, which keeps the period 1000 / TargetFps() finite.
int TargetFps() { return engine::Time::TargetFrameRate() > 0 ? engine::Time::TargetFrameRate() : 60; }

void PrintSummary(const Game& game, engine::Engine& engine, const RunStats& stats, const Presents& presents,
                  const Playback* playback) {
    JsonLine frameMs;
    frameMs.Add("p50", stats.Percentile(50)).Add("p99", stats.Percentile(99)).Add("max", stats.Max());
    JsonLine line;
    const RunStats& intervals = presents.intervals;
    const bool presented = intervals.frames() > 0;
    JsonLine presentMs;
    if (presented) {
        presentMs.Add("p50", intervals.Percentile(50)).Add("p99", intervals.Percentile(99)).Add("max", intervals.Max())
            .Add("within_1ms", static_cast<double>(presents.even) / static_cast<double>(intervals.frames()));
    }
    line.Add("frames", static_cast<long>(stats.frames()))
        .Add("game_time_s", engine::Time::UnscaledTimeSinceStart())
        .Add("scene", engine::SceneManager::ActiveScene().name)
        .Add("objects", static_cast<long>(engine.world().ObjectCount()))
        .AddRaw("frame_ms", frameMs.str());
    if (presented) line.AddRaw("present_ms", presentMs.str());
    line.Add("peak_rss_mb", RunStats::PeakRssMb())
        .Add("scenes", engine::SceneManager::History());
    if (game.addSummary) game.addSummary(line);
    if (playback) line.AddRaw("replay", playback->SummaryJson());
    const std::vector<std::string>& watched = Watches().shown;
    if (!watched.empty()) {
        std::string list = "[";
        for (size_t i = 0; i < watched.size(); ++i) list += (i ? ", " : "") + watched[i];
        line.AddRaw("watched", list + "]");
    }
    std::printf("%s\n", line.str().c_str());
    std::fflush(stdout);
}

// Seconds a showing waits, after it ends, for the keys and buttons that ended it to be let go, so the
// run it returns to does not take them as new presses.
constexpr double kReleaseWaitSeconds = 1.0;

// The engine of a run: the data folder and generator as the options say; `persistent` false keeps the
// store in memory (a replay leaves the data folder as it was).
engine::EngineConfig RunConfig(const Options& o, engine::InputBackend* input, bool persistent) {
    engine::EngineConfig config;
    config.appName    = "skarvers";
    config.dataDir    = o.dataDir;
    config.seed       = o.seed;
    config.seeded     = o.seeded;
    config.persistent = persistent;
    config.input      = input;
    return config;
}

// The sound card for a run with a window, from its engine's making to its end.
struct AudioDevice {
    explicit AudioDevice(bool open) {
        if (open) engine::AudioMixer::OpenDevice();
    }
    ~AudioDevice() { engine::AudioMixer::CloseDevice(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
};

// A kept game shown inside the run (RunWatches): its own context, engine, audio device and viewer, the
// window shared. False when the window was closed meanwhile (the run then ends too).
bool WatchInside(const Game& game, const Options& runOptions, WindowStage* window, const WatchRequest& request) {
    engine::AudioMixer::CloseDevice();  // the run's sounds hold where they are and go on afterwards
    bool windowOpen = true;
    std::string shown;
    {
        engine::Context context;
        const engine::Context::Use use(context);
        engine::Log::SetLevel(runOptions.logLevel);
        Options options = runOptions;
        options.replay = request.file;
        options.keys.clear();
        options.screenshot.clear();
        std::string why;
        std::unique_ptr<Playback> playback = OpenPlayback(game, request.file, options, why);
        if (!playback) {
            engine::Log::Warning("replay", "cannot show " + request.file + ": " + why);
        } else {
            if (window) window->Attach();
            engine::CombinedInput input(nullptr, nullptr);  // the recorded commands drive the game
            engine::Engine engine(RunConfig(options, &input, false));
            const AudioDevice audioDevice(window != nullptr);
            if (window) engine.AddStage(window);
            std::string error;
            if (!BootGame(options, game, error)) {
                engine::Log::Warning("replay", "cannot show " + request.file + ": " + error);
            } else {
                playback->Boot();
                engine::SceneManager::LoadScene(game.firstScene);
                bool startPending = true;
                ReplayViewer viewer(window, nullptr, engine);
                if (request.anyInputEnds) viewer.EndOnAnyInput();
                for (long frame = 0;; ++frame) {
                    if (gStopRequested || engine.quitRequested() || viewer.quit()) break;
                    float step = kFixedStep;
                    if (viewer.Hold()) {
                        --frame;
                        continue;
                    }
                    if (!playback->NextStep(step)) break;
                    viewer.BeforeFrame();
                    engine.RunFrame(step);
                    OpenStartWhenBooted(options, game, frame, startPending);
                }
                playback->Finish();
                windowOpen = !engine.quitRequested();
                if (windowOpen) viewer.WaitForRelease(kReleaseWaitSeconds);
                shown = playback->SummaryJson();
            }
        }
    }
    // The run's context is current again.
    if (window) engine::AudioMixer::OpenDevice();
    if (!shown.empty()) Watches().shown.push_back(shown);
    return windowOpen;
}

}  // namespace

std::unique_ptr<Playback> OpenPlayback(const Game& game, const std::string& file, Options& options, std::string& why) {
    why = "this build plays no replays";
    return game.openReplay ? game.openReplay(file, options, why) : nullptr;
}

bool CanWatch() { return Watches().possible; }

void RequestWatch(const std::string& file, bool anyInputEnds) {
    RunWatches& w = Watches();
    ENGINE_ASSERT("app", w.possible);  // the screens offer it only where CanWatch
    if (w.possible) w.pending = WatchRequest{file, anyInputEnds};
}

// Asset folders: the installed prefix's, or the build's own (fonts copied from the system) and the
// committed assets.
void AddAssetRoots() {
    const AssetFolders folders = AssetFolders::Find();
    for (const std::string& root : folders.roots) engine::Resources::AddRoot(root);
    // The game's face when the build found it, else the fallback every build has.
    const std::string& fonts = folders.fonts;
    // The fonts path ends in '/', so the file name is appended directly.
    const bool         play  = std::filesystem::exists(fonts + "Play-Regular.ttf");
    engine::Gui::SetDefaultFontFile(fonts + (play ? "Play-Regular.ttf" : "DejaVuSans.ttf"));
    engine::Gui::RegisterResourceLoaders();
    engine::AudioMixer::RegisterResourceLoaders();
    engine::ImageFile::RegisterResourceLoaders();
}

void PrepareStore(const Game& game) { engine::Prefs::SetKeepsLarger(game.keepsLarger); }

// The game registers its scenes before the names are checked; checked earlier, they would be
// reported as unknown. An empty name is skipped, since --start is optional.
bool BootGame(const Options& options, const Game& game, std::string& error) {
    AddAssetRoots();
    engine::DefineDefaultAxes();
    engine::Net::SetUserAgent("Skarvers/" + VersionNumber());
    RegisterPlatformResource(options.platform);
    if (game.registerAll) game.registerAll(options);
    for (const std::string& name : {game.firstScene, options.start}) {
        if (!name.empty() && !engine::SceneManager::IsRegistered(name)) {
            error = "unknown scene '" + name + "'";
            return false;
        }
    }
    return true;
}

void OpenStartWhenBooted(const Options& options, const Game& game, long frame, bool& pending) {
    // Frame 0 is the first scene's start frame, so the earliest opening is after frame 1, and
    // later still while a scene load is queued.
    if (!pending || frame < 1 || engine::SceneManager::HasPending()) return;
    if (game.openStart) game.openStart(options.start);
    else engine::SceneManager::LoadScene(options.start);
    pending = false;
}

void PressKeyNextFrame(int keyCode) {
    if (engine::ScriptedInput* script = RunScript()) script->Press(engine::Time::FrameCount() + 1, static_cast<engine::KeyCode>(keyCode));
}

void SetRunScript(engine::ScriptedInput* script) { RunScript() = script; }

int Run(const Options& given, const Game& game) {
    engine::Context context;  // the run's state: made first, dropped last
    const engine::Context::Use use(context);
    Options options = given;
    engine::Log::SetLevel(options.logLevel);
    std::unique_ptr<Playback> playback;
    if (!options.replay.empty()) {
        std::string why;
        playback = OpenPlayback(game, options.replay, options, why);
        if (!playback) {
            std::fprintf(stderr, "skarvers: %s: %s\n", engine::Log::Printable(options.replay).c_str(), engine::Log::Printable(why).c_str());
            return 2;
        }
    }
    auto script = std::make_unique<engine::ScriptedInput>();
    SetRunScript(script.get());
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
    // A replay's game hears no device: the recorded commands drive it, the keys drive the viewer.
    engine::CombinedInput input(window && !playback ? &window->input() : nullptr, playback ? nullptr : script.get());

    PrepareStore(game);
    engine::Engine engine(RunConfig(options, &input, !playback));
    const AudioDevice audioDevice(window != nullptr);
    if (window) engine.AddStage(window.get());
    Watches().possible = !playback && options.screenshot.empty();
    if (!BootGame(options, game, error)) {
        std::fprintf(stderr, "skarvers: %s\n%s", engine::Log::Printable(error).c_str(), Usage().c_str());
        return 2;
    }
    if (playback) playback->Boot();

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    engine::SceneManager::LoadScene(game.firstScene);
    bool startPending = !options.start.empty();
    const long limit = FrameLimit(options);
    RunStats stats;
    Presents presents;
    if (realTime) window->SetPaced(true);
    engine::StepGrid grid;
    ReplayViewer viewer(playback ? window.get() : nullptr, script.get(), engine);

    for (long frame = 0; limit < 0 || frame < limit; ++frame) {
        if (gStopRequested || engine.quitRequested() || viewer.quit()) break;
        // A paced window waits for its deadline before each present: the step is the time between them,
        // on the step grid so that a replay keeps it in a byte.
        float step = realTime ? grid.Snap(window->frameStep()) : kFixedStep;
        if (frame == 0) step = kFixedStep;
        if (viewer.Hold()) {
            --frame;
            continue;
        }
        if (playback && !playback->NextStep(step)) break;
        viewer.BeforeFrame();
        if (window && !options.screenshot.empty() && frame == limit - 1) window->RequestScreenshot(options.screenshot);
        const double cpu0 = RunStats::ThreadCpuMs();
        engine.RunFrame(step);
        stats.AddFrame(RunStats::ThreadCpuMs() - cpu0);
        if (realTime && window->presentIntervalMs() > 0.0) presents.Add(window->presentIntervalMs(), 1000.0 / TargetFps());
        OpenStartWhenBooted(options, game, frame, startPending);
        if (std::optional<WatchRequest> watch = std::exchange(Watches().pending, std::nullopt)) {
            if (!WatchInside(game, options, window.get(), *watch)) engine::Platform::Get().Quit();
        }
    }

    if (playback) playback->Finish();
    // A clean exit: what the store holds becomes its last-good copy.
    engine::Prefs::SaveLastGood();
    if (options.summary) PrintSummary(game, engine, stats, presents, playback.get());
    if (window && !options.screenshot.empty() && !window->screenshotWritten()) {
        engine::Log::Error("skarvers", "no screenshot was written to " + options.screenshot);
        return 1;
    }
    return 0;
}

}  // namespace app
