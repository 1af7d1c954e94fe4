// Engine frame overhead: one headless frame with N objects, each with one updating component.
#include "AllocationCounter.h"

#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

#include <benchmark/benchmark.h>

namespace {

// Times RunFrame in an engine filled with the requested number of objects, each moved by its
// velocity scaled by the frame's delta time. Three frames run before the allocation count is first
// read, so starting the objects stays out of the figures. The count's growth over the timed loop,
// divided by the iterations, gives the allocations per frame.
class Drifter : public engine::Component {
public:
    void Update() override {
        engine::Transform& t = transform();
        t.SetLocalPosition(t.localPosition() + velocity_ * engine::Time::DeltaTime());
    }

private:
    glm::vec3 velocity_{1.0f, 0.0f, 0.5f};
};

void BM_EngineFrame(benchmark::State& state) {
    engine::Context context;  // the run's state, dropped with this benchmark
    const engine::Context::Use use(context);
    engine::EngineConfig config;
    config.persistent = false;
    config.seeded = true;
    engine::Engine engine(config);
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine::CreateObject("drifter")->AddComponent<Drifter>();
    for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60.0f);  // start everything, settle capacities

    const size_t allocationsBefore = alloc_count::Allocations();
    for (auto _ : state) engine.RunFrame(1.0f / 60.0f);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(alloc_count::Allocations() - allocationsBefore) / frames;
    state.counters["components"] = count;
    if (count > 0)
        state.counters["ns_per_component"] =
            benchmark::Counter(frames * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
