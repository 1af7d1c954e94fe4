// The game in a browser tab. The page (tools/web/shell.html) loads the data, reads the store's records
// from IndexedDB and calls main on the player's first tap, so Web Audio may start. main boots as the
// desktop's Run does (the shared boot of app/App.h) and hands the frames to the browser's animation
// frame: one RunFrame per frame the browser draws, stepped by the real time since the last one,
// thinned to the game's target frame rate. A lost WebGL context stops the drawing, not the game; when
// the browser gives the context back, a new renderer uploads everything again on first use.
//
// With --replay (the page fetched the file into its file system first) the run plays a recorded game
// as the desktop's does: the recorded steps, no device input, nothing kept in the store. At the page's
// own pace it plays the recorded time as it passes; fast (the page's ?fast=1) it plays as many frames
// as fit in an animation frame and draws only the last. At the end it prints the summary line, with
// its "replay" object, to the console and hands it to the page.

#include "app/App.h"
#include "app/Options.h"
#include "app/web/WebStore.h"

#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/CombinedInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/StepGrid.h"
#include "engine/time/Time.h"
#include "engine/window/web/WebPlatform.h"
#include "engine/window/web/WebWindow.h"
#include "game/GameEvents.h"
#include "game/PlayerController1.h"
#include "game/STATE.h"
#include "input/MovementControlOptions.h"
#include "settings/SETTINGS.h"
#include "settings/configure.h"
#include "menus/mainmenu.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

// EM_ASM names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kCanvas       = "#canvas";
constexpr const char* kDataDir      = "/store"; // the store's working copy; the page keeps the records
constexpr float       kFirstStep    = 1.0f / 60.0f;
constexpr double      kSyncSeconds  = 0.5;      // how often what changed in the store goes to the page
constexpr size_t      kStatsFrames  = 3600;     // the frame-time figures cover the last minute at 60 fps
constexpr double      kLongFrameMs  = 20.0;     // an interval over this is a frame the player sees missed
constexpr size_t      kSceneHitches = 16;       // the first frames of the last scenes entered
// A frame may come this much early and still count for the target rate: the browser's frames jitter.
constexpr double      kPacingSlack  = 0.002;
constexpr double      kFastBudgetMs = 12.0;     // a fast replay's frames per animation frame, in CPU time
constexpr double      kMaxOwedSeconds = 0.25;   // a replay at the page's pace catches up no more than this

// The draw side of a frame: the browser presents the canvas when the frame's callback returns.
// Nothing is drawn while the context is lost (`renderer` is null then).
class WebStage : public engine::FrameStage {
public:
    WebStage(engine::WebWindow& window, std::unique_ptr<engine::GlRenderer>& renderer) : window_(window), renderer_(renderer) {}

    void PollPlatform() override { window_.PumpEvents(); }
    void Render() override {
        const glm::ivec2 size = window_.drawableSize();
        if (renderer_ && drawing) renderer_->RenderScene(*engine::World::Current(), size.x, size.y);
    }
    void EndGui() override {
        const glm::ivec2 size = window_.drawableSize();
        if (renderer_ && drawing) renderer_->DrawGui(engine::Gui::drawList(), size.x, size.y);
    }

    bool drawing = true;  // false: the frame runs undrawn (a fast replay's frames but the last of a batch)

private:
    engine::WebWindow&                    window_;
    std::unique_ptr<engine::GlRenderer>& renderer_;
};

// Everything of a run; kept on the heap, since the browser's loop never returns to main's frame.
struct WebRun {
    engine::Context                       context;  // the run's state: made first, dropped last
    app::Options                          options;
    app::Game                             game;
    std::unique_ptr<engine::WebWindow>    window;
    std::unique_ptr<engine::GlRenderer>   renderer;
    std::unique_ptr<WebStage>             stage;
    std::unique_ptr<engine::ScriptedInput> script;
    std::unique_ptr<engine::CombinedInput> input;
    std::unique_ptr<engine::Engine>       engine;
    long                                  frame      = 0;
    double                                lastFrame  = 0.0;  // ms, emscripten_get_now
    double                                lastSync   = 0.0;
    bool                                  startPending = false;
    engine::StepGrid                      grid;      // frame steps on the grid a replay keeps in a byte
    std::array<double, kStatsFrames>      frameMs{};        // CPU time of each RunFrame, a ring
    std::array<double, kStatsFrames>      intervalMs{};     // time from the frame before, a ring
    size_t                                measured   = 0;
    std::string                           lastScene;
    std::vector<std::pair<std::string, double>> sceneHitches;  // scene, CPU ms of its first frame
    long                                  contextLosses   = 0;
    long                                  contextRestores = 0;
    std::string                           statsText;
    std::unique_ptr<app::Playback>        playback;  // set: the run plays a recorded game
    bool                                  fast       = false;
    bool                                  replayOver = false;
    double                                owed       = 0.0;   // s of recorded time not yet played
    float                                 nextStep   = 0.0f;  // the recorded step taken but not yet played
    bool                                  stepTaken  = false;
    bool                                  lastDrawn  = false;  // the last frame played was drawn
    std::string                           summaryText;
};

WebRun* gRun = nullptr;

// A tab is closed without warning and no exit code runs: what changed in the store goes to the page
// regularly (the save hands the changed keys to app/web/WebStore), and when the page hides.
void SaveStore() { engine::Prefs::Save(); }

// The browser took the GPU away (a driver reset, too many contexts, a phone saving power): the GL
// objects are gone. Asking to keep the context lets the browser give it back.
EM_BOOL OnContextLost(int, const void*, void* user) {
    WebRun& run = *static_cast<WebRun*>(user);
    ++run.contextLosses;
    run.renderer.reset();  // its objects died with the context; deleting them is harmless
    engine::Log::Warning("skarvers", "the WebGL context was lost; the game goes on undrawn until it returns");
    return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void* user) {
    WebRun&     run = *static_cast<WebRun*>(user);
    std::string error;
    run.renderer = engine::GlRenderer::Create(&engine::WebWindow::GetProcAddress, true, error);
    if (!run.renderer) {
        engine::Log::Error("skarvers", "the WebGL context came back, but drawing cannot start again: " + error);
        EM_ASM({ if (Module.skarversFatal) Module.skarversFatal("the graphics could not be restored (" + UTF8ToString($0) + ")"); },
               error.c_str());
        return EM_TRUE;
    }
    ++run.contextRestores;
    engine::Log::Info("skarvers", "the WebGL context is back; drawing again");
    return EM_TRUE;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

void ReplayFrame(WebRun& run, double now);

void Frame(void* user) {
    WebRun&      run = *static_cast<WebRun*>(user);
    const double now = emscripten_get_now();
    if (run.playback) {
        ReplayFrame(run, now);
        return;
    }
    const int    target = engine::Time::TargetFrameRate();
    const double elapsed = (now - run.lastFrame) / 1000.0;
    if (run.frame > 0 && target > 0 && elapsed + kPacingSlack < 1.0 / target) return;  // a faster screen than the game
    const float step = run.frame == 0 ? kFirstStep : run.grid.Snap(static_cast<float>(elapsed));
    run.lastFrame = now;
    app::web::TakeRemoteChanges();
    run.engine->RunFrame(step);
    const double cpuMs = emscripten_get_now() - now;
    run.frameMs[run.measured % kStatsFrames]    = cpuMs;
    // A scene's first frame builds it (models, GUI atlases): the start-up hitches, kept per scene.
    const std::string& scene = engine::SceneManager::ActiveScene().name;
    if (scene != run.lastScene) {
        run.lastScene = scene;
        if (run.sceneHitches.size() == kSceneHitches) run.sceneHitches.erase(run.sceneHitches.begin());
        run.sceneHitches.emplace_back(scene, cpuMs);
    }
    run.intervalMs[run.measured % kStatsFrames] = run.frame == 0 ? 0.0 : elapsed * 1000.0;
    if (run.frame == 0) EM_ASM({ Module.skarversFirstFrame = performance.now(); if (Module.skarversFirstFrameDrawn) setTimeout(Module.skarversFirstFrameDrawn, 0); });
    ++run.measured;
    app::OpenStartWhenBooted(run.options, run.game, run.frame, run.startPending);
    ++run.frame;
    if ((now - run.lastSync) / 1000.0 >= kSyncSeconds) {
        run.lastSync = now;
        SaveStore();
    }
}

void ShowFatal(const std::string& message) {
    engine::Log::Error("skarvers", message);
    EM_ASM({ if (Module.skarversFatal) Module.skarversFatal(UTF8ToString($0)); }, message.c_str());
}

// The summary line of a played replay, as the desktop's --summary prints it (without its frame times,
// which say nothing of a browser's frames).
std::string ReplaySummary(WebRun& run) {
    app::JsonLine line;
    line.Add("frames", run.frame)
        .Add("game_time_s", engine::Time::UnscaledTimeSinceStart())
        .Add("scene", engine::SceneManager::ActiveScene().name)
        .Add("objects", static_cast<long>(run.engine->world().ObjectCount()))
        .Add("scenes", engine::SceneManager::History());
    if (run.game.addSummary) run.game.addSummary(line);
    line.AddRaw("replay", run.playback->SummaryJson());
    return line.str();
}

// The recorded step of the next frame, taken once; false when the replay is over.
bool TakeStep(WebRun& run) {
    if (run.stepTaken) return true;
    run.nextStep = kFirstStep;  // the boot's frames keep the fixed step the player gives them
    run.stepTaken = run.playback->NextStep(run.nextStep);
    return run.stepTaken;
}

// One frame of the replay: its recorded step, stepped as the desktop's replay loop steps it.
bool PlayReplayFrame(WebRun& run) {
    if (!TakeStep(run)) return false;
    run.stepTaken = false;
    run.engine->RunFrame(run.nextStep);
    if (run.frame == 0) EM_ASM({ Module.skarversFirstFrame = performance.now(); if (Module.skarversFirstFrameDrawn) setTimeout(Module.skarversFirstFrameDrawn, 0); });
    app::OpenStartWhenBooted(run.options, run.game, run.frame, run.startPending);
    ++run.frame;
    return true;
}

void EndReplay(WebRun& run) {
    run.replayOver = true;
    run.playback->Finish();
    run.summaryText = ReplaySummary(run);
    std::printf("%s\n", run.summaryText.c_str());
    std::fflush(stdout);
    EM_ASM({ if (Module.skarversReplayEnded) Module.skarversReplayEnded(UTF8ToString($0), $1); },
           run.summaryText.c_str(), run.playback->matches() ? 1 : 0);
}

void ReplayFrame(WebRun& run, double now) {
    if (run.replayOver) return;
    const double elapsed = run.frame == 0 ? 0.0 : (now - run.lastFrame) / 1000.0;
    run.lastFrame = now;
    if (run.fast) {
        // Undrawn frames until the budget is spent, then one drawn, so the canvas shows where it has got to.
        for (;;) {
            const bool last = emscripten_get_now() - now >= kFastBudgetMs;
            run.stage->drawing = last;
            if (!PlayReplayFrame(run)) {
                // The last frame played went undrawn: the scene and the GUI it left are drawn now.
                run.stage->drawing = true;
                if (!run.lastDrawn) {
                    run.stage->Render();
                    run.stage->EndGui();
                }
                EndReplay(run);
                return;
            }
            run.lastDrawn = last;
            if (last) return;
        }
    }
    // The page's pace: the recorded steps are played as the time they stand for passes.
    run.owed = std::min(run.owed + elapsed, kMaxOwedSeconds);
    for (;;) {
        if (!TakeStep(run)) {
            EndReplay(run);
            return;
        }
        if (run.frame > 0 && run.nextStep > run.owed + kPacingSlack) return;
        run.owed = std::max(0.0, run.owed - run.nextStep);
        PlayReplayFrame(run);
    }
}

}  // namespace

// For the page and its tests: a JSON object with the frames run, the active scene, the scenes entered
// the CPU time per frame (ms) over the last frames, and the game's own figures (score, counters).
extern "C" EMSCRIPTEN_KEEPALIVE const char* skarvers_web_frame_stats() {
    if (gRun == nullptr) return "{}";
    WebRun&             run = *gRun;
    const size_t        n   = std::min(run.measured, kStatsFrames);
    auto figures = [n](const std::array<double, kStatsFrames>& ring) {
        const std::vector<double> values(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(n));
        app::JsonLine             ms;
        ms.Add("p50", Percentile(values, 50)).Add("p99", Percentile(values, 99)).Add("max", Percentile(values, 100))
            .Add("over_20ms", static_cast<long>(std::count_if(values.begin(), values.end(), [](double v) { return v > kLongFrameMs; })))
            .Add("frames", static_cast<long>(values.size()));
        return ms.str();
    };
    std::string hitches = "[";  // [["scene", ms], ...]; scene names are plain identifiers
    for (const auto& [scene, ms] : run.sceneHitches) {
        char item[96];
        std::snprintf(item, sizeof item, "%s[\"%s\", %.1f]", hitches.size() > 1 ? ", " : "", scene.c_str(), ms);
        hitches += item;
    }
    hitches += "]";
    const glm::ivec2 size = run.window->drawableSize();
    app::JsonLine    line;
    line.Add("frames", run.frame)
        .Add("scene", engine::SceneManager::ActiveScene().name)
        .Add("width", static_cast<long>(size.x))
        .Add("height", static_cast<long>(size.y))
        .AddRaw("frame_ms", figures(run.frameMs))
        .AddRaw("interval_ms", figures(run.intervalMs))
        .AddRaw("scene_first_frame_ms", hitches)
        .Add("scenes", engine::SceneManager::History())
        .Add("store_notice", static_cast<long>(mainmenu::s_StoreNotice()))
        .Add("context_losses", run.contextLosses)
        .Add("context_restores", run.contextRestores)
        .Add("touch", static_cast<long>(configure::Instance().hasTouch()))
        .Add("touch_controls", static_cast<long>(engine::Find(MovementControlOptions::s_GoControlsName) != nullptr))
        .Add("sfx", static_cast<long>(SETTINGS::SFXValue()))
        .Add("ship_angle", STATE::pc1 ? static_cast<double>(STATE::pc1->angle) : -1.0);
    if (run.game.addSummary) run.game.addSummary(line);
    run.statsText = line.str();
    return run.statsText.c_str();
}

// For the page when it is hidden or left: the last chance to keep what changed.
extern "C" EMSCRIPTEN_KEEPALIVE void skarvers_web_save_store() {
    if (gRun != nullptr && !gRun->playback) SaveStore();
}

// The page is going away (pagehide): what a desktop's quit does, so the game in progress keeps its replay
// when it scored, then the store saved.
extern "C" EMSCRIPTEN_KEEPALIVE void skarvers_web_page_leaving() {
    if (gRun == nullptr || gRun->playback) return;
    engine::Platform::NotifyQuit();
    SaveStore();
}

int main(int argc, char** argv) {
    auto        run = std::make_unique<WebRun>();
    engine::Context::SetCurrent(&run->context);
    std::string error;
    run->options.platform = "web";
    if (!app::ParseOptions(argc, argv, run->options, error)) {
        ShowFatal(error);
        return 2;
    }
    if (run->options.dataDir.empty()) run->options.dataDir = kDataDir;
    run->game = run->options.demo ? app::DemoGame() : app::SkarversGame();
    engine::Log::SetLevel(run->options.logLevel);
    if (!run->options.replay.empty()) {
        // The file is refused before anything starts: one line on the console, the reason on the page.
        std::string why;
        run->playback = app::OpenPlayback(run->game, run->options.replay, run->options, why);
        if (!run->playback) {
            const std::string name = run->options.replay.substr(run->options.replay.find_last_of('/') + 1);
            const std::string line = "the replay " + engine::Log::Printable(name) + " cannot be played: " + engine::Log::Printable(why);
            std::fprintf(stderr, "skarvers: %s\n", line.c_str());
            EM_ASM({ if (Module.skarversReplayRefused) Module.skarversReplayRefused(UTF8ToString($0)); }, line.c_str());
            return 2;
        }
        run->fast = EM_ASM_INT({ return Module.skarversReplayFast ? 1 : 0; }) != 0;
    }

    run->window = engine::WebWindow::Create(kCanvas, error);
    if (run->window) run->renderer = engine::GlRenderer::Create(&engine::WebWindow::GetProcAddress, true, error);
    if (!run->window || !run->renderer) {
        ShowFatal(error);
        return 1;
    }
    engine::Platform::Set(std::make_unique<engine::WebPlatform>(*run->window));
    run->stage = std::make_unique<WebStage>(*run->window, run->renderer);
    run->script = std::make_unique<engine::ScriptedInput>();
    if (!engine::ScriptedInput::Parse(run->options.keys, *run->script, error)) {
        ShowFatal(error);
        return 2;
    }
    // A replay's game hears no device and no script: the recorded commands drive it.
    const bool replaying = run->playback != nullptr;
    run->input = std::make_unique<engine::CombinedInput>(replaying ? nullptr : &run->window->input(),
                                                         replaying ? nullptr : run->script.get());

    app::PrepareStore(run->game);
    engine::EngineConfig config;
    config.appName = "skarvers";
    config.dataDir = run->options.dataDir;
    config.seed    = run->options.seed;
    config.seeded  = run->options.seeded;
    config.input   = run->input.get();
    config.persistent = !replaying;  // a replay leaves the store as it was
    run->engine = std::make_unique<engine::Engine>(config);
    // The records the page read go into the store before anything reads it; a replay starts from an
    // empty store in memory, as the desktop's does, and hands the page nothing.
    if (!replaying) app::web::BootStore();
    engine::AudioMixer::OpenDevice();  // main runs inside the player's tap: the page may start sound
    run->engine->AddStage(run->stage.get());
    if (!app::BootGame(run->options, run->game, error)) {
        ShowFatal(error);
        return 2;
    }
    if (run->playback) run->playback->Boot();
    GameEvents::GameEnded.Listen("web page", [] { EM_ASM({ if (Module.skarversGameEnded) Module.skarversGameEnded(); }); });
    engine::SceneManager::LoadScene(run->game.firstScene);
    run->startPending = !run->options.start.empty();
    run->lastFrame    = emscripten_get_now();
    run->lastSync     = run->lastFrame;
    engine::Log::Info("skarvers", "running on " + run->window->rendererDescription());
    gRun = run.release();
    emscripten_set_webglcontextlost_callback(kCanvas, gRun, EM_TRUE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, gRun, EM_TRUE, OnContextRestored);
    emscripten_set_main_loop_arg(Frame, gRun, 0, 1);  // 0: the browser's animation frame
    return 0;
}
