// The game in a browser tab. The page (tools/web/shell.html) loads the data, mounts the store's folder
// from IndexedDB and calls main on the player's first tap, so Web Audio may start. main boots as the
// desktop's Run does (the shared boot of app/App.h) and hands the frames to the browser's animation
// frame: one RunFrame per frame the browser draws, stepped by the real time since the last one,
// thinned to the game's target frame rate.

#include "app/App.h"
#include "app/Options.h"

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

#include <emscripten/emscripten.h>

// EM_ASM names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kCanvas       = "#canvas";
constexpr const char* kDataDir      = "/data";  // the page mounts IndexedDB here before main
constexpr float       kFirstStep    = 1.0f / 60.0f;
constexpr double      kSyncSeconds  = 0.5;      // how often the store is written and copied to IndexedDB
constexpr size_t      kStatsFrames  = 600;      // the frame-time figures cover the last ten seconds
// A frame may come this much early and still count for the target rate: the browser's frames jitter.
constexpr double      kPacingSlack  = 0.002;

// The draw side of a frame: the browser presents the canvas when the frame's callback returns.
class WebStage : public engine::FrameStage {
public:
    WebStage(engine::WebWindow& window, engine::GlRenderer& renderer) : window_(window), renderer_(renderer) {}

    void PollPlatform() override { window_.PumpEvents(); }
    void Render() override {
        const glm::ivec2 size = window_.drawableSize();
        renderer_.RenderScene(*engine::World::Current(), size.x, size.y);
    }
    void EndGui() override {
        const glm::ivec2 size = window_.drawableSize();
        renderer_.DrawGui(engine::Gui::drawList(), size.x, size.y);
    }

private:
    engine::WebWindow&  window_;
    engine::GlRenderer& renderer_;
};

// Everything of a run; kept on the heap, since the browser's loop never returns to main's frame.
struct WebRun {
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
    std::string                           statsText;
};

WebRun* gRun = nullptr;

// A tab is closed without warning and no exit code runs: what the store holds in memory is written
// out regularly, and the page copies the folder to IndexedDB after each write.
void SaveStore() {
    engine::Prefs::Save();
    EM_ASM({ if (Module.skarversSyncStore) Module.skarversSyncStore(); });
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

void Frame(void* user) {
    WebRun&      run = *static_cast<WebRun*>(user);
    const double now = emscripten_get_now();
    const int    target = engine::Time::TargetFrameRate();
    const double elapsed = (now - run.lastFrame) / 1000.0;
    if (run.frame > 0 && target > 0 && elapsed + kPacingSlack < 1.0 / target) return;  // a faster screen than the game
    const float step = run.frame == 0 ? kFirstStep : run.grid.Snap(static_cast<float>(elapsed));
    run.lastFrame = now;
    run.engine->RunFrame(step);
    run.frameMs[run.measured % kStatsFrames]    = emscripten_get_now() - now;
    run.intervalMs[run.measured % kStatsFrames] = run.frame == 0 ? 0.0 : elapsed * 1000.0;
    if (run.frame == 0) EM_ASM({ Module.skarversFirstFrame = performance.now(); });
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
        ms.Add("p50", Percentile(values, 50)).Add("p99", Percentile(values, 99)).Add("max", Percentile(values, 100));
        return ms.str();
    };
    const glm::ivec2 size = run.window->drawableSize();
    app::JsonLine    line;
    line.Add("frames", run.frame)
        .Add("scene", engine::SceneManager::ActiveScene().name)
        .Add("width", static_cast<long>(size.x))
        .Add("height", static_cast<long>(size.y))
        .AddRaw("frame_ms", figures(run.frameMs))
        .AddRaw("interval_ms", figures(run.intervalMs))
        .Add("scenes", engine::SceneManager::History());
    if (run.game.addSummary) run.game.addSummary(line);
    run.statsText = line.str();
    return run.statsText.c_str();
}

// For the page when it is hidden or left: the last chance to keep what changed.
extern "C" EMSCRIPTEN_KEEPALIVE void skarvers_web_save_store() {
    if (gRun != nullptr) SaveStore();
}

// The page is going away (pagehide): what a desktop's quit does, so the game in progress keeps its replay
// when it scored, then the store saved.
extern "C" EMSCRIPTEN_KEEPALIVE void skarvers_web_page_leaving() {
    if (gRun == nullptr) return;
    engine::Platform::NotifyQuit();
    SaveStore();
}

int main(int argc, char** argv) {
    auto        run = std::make_unique<WebRun>();
    std::string error;
    run->options.platform = "web";
    if (!app::ParseOptions(argc, argv, run->options, error)) {
        ShowFatal(error);
        return 2;
    }
    if (run->options.dataDir.empty()) run->options.dataDir = kDataDir;
    run->game = run->options.demo ? app::DemoGame() : app::SkarversGame();
    engine::Log::SetLevel(run->options.logLevel);

    run->window = engine::WebWindow::Create(kCanvas, error);
    if (run->window) run->renderer = engine::GlRenderer::Create(&engine::WebWindow::GetProcAddress, true, error);
    if (!run->window || !run->renderer) {
        ShowFatal(error);
        return 1;
    }
    engine::Platform::Set(std::make_unique<engine::WebPlatform>(*run->window));
    run->stage = std::make_unique<WebStage>(*run->window, *run->renderer);
    run->script = std::make_unique<engine::ScriptedInput>();
    if (!engine::ScriptedInput::Parse(run->options.keys, *run->script, error)) {
        ShowFatal(error);
        return 2;
    }
    run->input = std::make_unique<engine::CombinedInput>(&run->window->input(), run->script.get());

    app::PrepareStore(run->game);
    engine::EngineConfig config;
    config.appName = "skarvers";
    config.dataDir = run->options.dataDir;
    config.seed    = run->options.seed;
    config.seeded  = run->options.seeded;
    config.input   = run->input.get();
    run->engine = std::make_unique<engine::Engine>(config);
    engine::AudioMixer::OpenDevice();  // main runs inside the player's tap: the page may start sound
    run->engine->AddStage(run->stage.get());
    if (!app::BootGame(run->options, run->game, error)) {
        ShowFatal(error);
        return 2;
    }
    engine::SceneManager::LoadScene(run->game.firstScene);
    run->startPending = !run->options.start.empty();
    run->lastFrame    = emscripten_get_now();
    run->lastSync     = run->lastFrame;
    engine::Log::Info("skarvers", "running on " + run->window->rendererDescription());
    gRun = run.release();
    emscripten_set_main_loop_arg(Frame, gRun, 0, 1);  // 0: the browser's animation frame
    return 0;
}
