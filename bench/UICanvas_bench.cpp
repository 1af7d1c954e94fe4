// Retained UI canvas costs: building a screen of N elements, a steady frame with it, a frame where one
// element changes (layout and mesh again), rebuilding the mesh alone (batching), and hit testing.
#include "AllocationCounter.h"

#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace engine::ui;

constexpr int   kWidth  = 1280;
constexpr int   kHeight = 720;
constexpr float kStep   = 1.0f / 60.0f;

struct UIBench {
    UIBench() : use(context), engine(Config()) { dynamic_cast<engine::HeadlessPlatform&>(engine::Platform::Get()).SetScreenSize(kWidth, kHeight); }
    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.persistent = false;
        config.seeded     = true;
        return config;
    }
    engine::Context            context;  // the run's state, dropped with the bench
    const engine::Context::Use use;
    engine::Engine             engine;
};

// N elements: N / 2 buttons in a grid, each an image and a text label.
engine::Object* BuildScreen(int elements) {
    engine::Object* canvas = engine::CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    const int buttons = elements / 2;
    const int columns = buttons <= 25 ? 5 : 25;
    const int rows    = (buttons + columns - 1) / columns;
    const glm::vec2 cell(static_cast<float>(kWidth) / static_cast<float>(columns), static_cast<float>(kHeight) / static_cast<float>(rows));
    for (int i = 0; i < buttons; ++i) {
        engine::Object* button = engine::CreateObject("button");
        button->SetParent(canvas, false);
        RectTransform& rt   = RectTransform::Of(*button);
        rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.0f);
        rt.anchoredPosition = glm::vec2(static_cast<float>(i % columns), static_cast<float>(i / columns)) * cell + 2.0f;
        rt.sizeDelta        = cell - 4.0f;
        button->AddComponent<Image>()->SetColor({0.2f, 0.3f, 0.5f, 1.0f});
        button->AddComponent<Button>();
        engine::Object* label = engine::CreateObject("label");
        label->SetParent(button, false);
        RectTransform::Of(*label).Stretch(2, 2, 2, 2);
        Text* text      = label->AddComponent<Text>();
        text->fontSize  = 14;
        text->alignment = engine::TextAnchor::MiddleCenter;
        text->SetText("B" + std::to_string(i));
    }
    return canvas;
}

void Report(benchmark::State& state, const engine::Object* canvas) {
    const Canvas* c             = canvas->GetComponent<Canvas>();
    state.counters["draw_calls"] = static_cast<double>(c->drawCommandCount());
    state.counters["quads"]      = static_cast<double>(c->quadCount());
}

void BM_UICanvasBuild(benchmark::State& state) {
    UIBench bench;
    const auto elements = static_cast<int>(state.range(0));
    engine::Object* last = nullptr;
    for (auto _ : state) {
        last = BuildScreen(elements);
        bench.engine.RunFrame(kStep);  // the first layout and mesh
        state.PauseTiming();
        Report(state, last);
        engine::Destroy(last);
        bench.engine.RunFrame(kStep);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UICanvasBuild)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// A whole headless engine frame with the canvas on screen and the mouse resting on a button.
void BM_UICanvasSteadyFrame(benchmark::State& state) {
    UIBench         bench;
    engine::Object* canvas = BuildScreen(static_cast<int>(state.range(0)));
    for (int i = 0; i < 5; ++i) bench.engine.RunFrame(kStep);
    const size_t before = alloc_count::Allocations();
    for (auto _ : state) bench.engine.RunFrame(kStep);
    state.counters["allocs_per_frame"] =
        static_cast<double>(alloc_count::Allocations() - before) / static_cast<double>(state.iterations());
    Report(state, canvas);
}
BENCHMARK(BM_UICanvasSteadyFrame)->Arg(0)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// One button grows and shrinks every frame: the whole canvas is laid out and its mesh rebuilt.
void BM_UICanvasRelayoutFrame(benchmark::State& state) {
    UIBench         bench;
    engine::Object* canvas = BuildScreen(static_cast<int>(state.range(0)));
    for (int i = 0; i < 5; ++i) bench.engine.RunFrame(kStep);
    RectTransform& first = *canvas->children().front()->GetComponent<RectTransform>();
    float          grow  = 1.0f;
    for (auto _ : state) {
        first.sizeDelta.x += grow;
        grow = -grow;
        bench.engine.RunFrame(kStep);
    }
    Report(state, canvas);
}
BENCHMARK(BM_UICanvasRelayoutFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// The mesh alone: every graphic's quads (the text laid out again) and the batching.
void BM_UICanvasBatch(benchmark::State& state) {
    UIBench         bench;
    engine::Object* canvas = BuildScreen(static_cast<int>(state.range(0)));
    for (int i = 0; i < 5; ++i) bench.engine.RunFrame(kStep);
    Canvas* c = canvas->GetComponent<Canvas>();
    for (auto _ : state) {
        c->SetVerticesDirty();
        c->ForceUpdate();
    }
    Report(state, canvas);
}
BENCHMARK(BM_UICanvasBatch)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// One raycast through every canvas, at points spread over the screen.
void BM_UICanvasHitTest(benchmark::State& state) {
    UIBench         bench;
    engine::Object* canvas = BuildScreen(static_cast<int>(state.range(0)));
    for (int i = 0; i < 5; ++i) bench.engine.RunFrame(kStep);
    EventSystem* events = EventSystem::Current();
    int          i      = 0;
    int          hits   = 0;
    for (auto _ : state) {
        const glm::vec2 at(static_cast<float>((i * 97) % kWidth), static_cast<float>((i * 61) % kHeight));
        hits += events->RaycastAll(at) != nullptr ? 1 : 0;
        ++i;
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    Report(state, canvas);
}
BENCHMARK(BM_UICanvasHitTest)->Arg(50)->Arg(500)->Unit(benchmark::kNanosecond);

}  // namespace
