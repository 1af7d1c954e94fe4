// A busy frame in a real window (run under Xvfb for llvmpipe figures): 200 lit meshes, 2,000 particles
// and a screen of GUI text at 960x540. Skips when no window can be opened.
#include "AllocationCounter.h"

#include "BenchWindow.h"
#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Asset.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds a fixed scene once and then times the same frame over and over, so differences between
// runs come from rendering and not from the content. The window joins the engine as a stage, which
// makes each RunFrame draw into it, and the text component issues its labels again on every GUI
// pass. Warm-up frames run before the allocation count is first read.
class TextScreen : public engine::Component {
public:
    void OnGui() override {
        engine::GuiStyle style;
        style.fontSize = 14;
        style.normal.textColor = glm::vec4(0.8f, 1.0f, 1.0f, 1.0f);
        // Static, so the string is built once and adds nothing to the allocations counted per
        // frame.
        static const std::string line = "SCORE 0001250  WAVE 20  SHIPS 3  x5  THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG";
        // The last row starts at 10 + 17 * 29 = 503 and ends at 520, inside the 540 high window.
        for (int row = 0; row < 30; ++row) engine::Gui::Label({10.0f, 10.0f + 17.0f * row, 940.0f, 17.0f}, line, &style);
    }
};

void BuildBusyScene() {
    engine::Object* camera = engine::CreateObject("Main Camera");
    camera->transform().SetPosition({0.0f, 40.0f, -30.0f});
    camera->transform().SetEulerAngles({55.0f, 0.0f, 0.0f});
    camera->AddComponent<engine::Camera>()->clearFlags = engine::CameraClearFlags::SolidColor;
    engine::CreateObject("Directional light")->AddComponent<engine::Light>();

    // One mesh is shared by the 200 renderers, so it is flat shaded once, before the loop hands it
    // out.
    auto mesh = engine::Meshes::Icosphere(1);
    engine::Meshes::FlatShade(*mesh);
    for (int i = 0; i < 200; ++i) {
        engine::Object* o = engine::CreateObject("rock");
        // Twenty columns by ten rows, 3 units apart: i = 45 is column 5, row 2, at x = -15, z =
        // -4.
        o->transform().SetPosition({static_cast<float>(i % 20) * 3.0f - 30.0f, 0.0f, static_cast<float>(i / 20) * 3.0f - 10.0f});
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->material()->color = glm::vec4(0.6f, 0.55f, 0.5f, 1.0f);
    }
    for (int i = 0; i < 4; ++i) {
        engine::Object* o = engine::CreateObject("sparks");
        o->transform().SetPosition({-15.0f + 10.0f * i, 1.0f, 5.0f});
        auto* ps = o->AddComponent<engine::ParticleSystem>();
        // 500 a second living 1 s settle at 500 alive, just the cap, so the four systems hold
        // 2,000. The 90 warm-up frames last 1.5 s, longer than one lifetime.
        ps->maxParticles = 500;
        ps->rateOverTime = 500.0f;
        ps->startLifetime = 1.0f;
        ps->startSize = 0.5f;
        ps->startColor = engine::ParticleColorRange(glm::vec4(1.0f, 0.6f, 0.2f, 1.0f));
    }
    engine::CreateObject("text")->AddComponent<TextScreen>();
}

void BM_BusyWindowFrame(benchmark::State& state) {
    auto window = OpenBenchWindow(state, 960, 540);
    if (!window) return;
    engine::Context context;  // the run's state, dropped with this benchmark
    const engine::Context::Use use(context);
    engine::EngineConfig config;
    config.persistent = false;
    config.seeded = true;
    engine::Engine engine(config);
    engine.AddStage(window.get());
    std::string font = std::string(SKARVERS_BUILD_ASSETS) + "/Fonts/DejaVuSans.ttf";
    engine::Gui::SetDefaultFontFile(font);
    BuildBusyScene();
    for (int i = 0; i < 90; ++i) engine.RunFrame(1.0f / 60.0f);  // particles reach their steady count

    const size_t allocationsBefore = alloc_count::Allocations();
    for (auto _ : state) {
        engine.RunFrame(1.0f / 60.0f);
        window->Finish();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = window->stats().drawCalls;
    state.counters["triangles"] = window->stats().triangles;
    state.counters["allocs_per_frame"] = static_cast<double>(alloc_count::Allocations() - allocationsBefore) / frames;
    state.SetLabel(window->description());
}
BENCHMARK(BM_BusyWindowFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
