// A headless play frame in the busiest arcade moments: wave 20 in the third-person view with N rocks,
// a full shot list, a saucer dropping bombs and powerups drifting.
#include "AllocationCounter.h"

#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/DefaultAxes.h"
#include "game/AlienFactory.h"
#include "game/AsteroidFactory.h"
#include "game/GoodFactory.h"
#include "game/InteractionManager.h"
#include "presentation/Models.h"
#include "menus/RegisterGame.h"
#include "game/STATE.h"
#include "game/ShotTypeBasicController.h"
#include "input/RegisterInput.h"
#include "presentation/RegisterPresentation.h"
#include "settings/SETTINGS.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_PlayFrameWave20(benchmark::State& state) {
    engine::Context context;  // the run's state, dropped with this benchmark
    const engine::Context::Use use(context);
    engine::EngineConfig config;
    config.persistent = false;
    config.seeded = true;
    config.seed = 20;
    engine::Engine engine(config);
    engine::Resources::AddRoot(SKARVERS_SOURCE_ASSETS);
    engine::DefineDefaultAxes();
    RegisterModels();
    RegisterPresentationAssets();
    RegisterInputScenes();
    RegisterGame();
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    engine::SceneManager::LoadScene("initgame");
    for (int i = 0; i < 200; ++i) engine.RunFrame(1.0f / 60.0f);  // the ship has arrived
    STATE::wave = 20;
    STATE::ships = 1000000;  // the ship comes back after every loss: the game never ends mid-measurement

    const int rocks = static_cast<int>(state.range(0));
    for (int i = 0; i < rocks; ++i) AsteroidFactory::Create(static_cast<AsteroidFactory::AsteroidSizeClass>(i % 3));
    AlienFactory::CreateZunnSaucer(glm::vec3(10.0f, 0.0f, 10.0f), AlienFactory::SMALL);
    GoodFactory::CreateGunenergy(glm::vec3(-5.0f, 0.0f, 3.0f), 0.1f);
    GoodFactory::CreateShields(glm::vec3(5.0f, 0.0f, -3.0f), 0.1f);
    engine.RunFrame(1.0f / 60.0f);

    // Keep the world at its size: rocks that were shot or drifted off come back, the shot list stays full.
    auto topUp = [&] {
        while (InteractionManager::asteroids && static_cast<int>(InteractionManager::asteroids->size()) < rocks)
            AsteroidFactory::Create(AsteroidFactory::SMALL);
        for (int s = InteractionManager::ShotsInFlight(); s < STATE::MAXSHOTS(); ++s) {
            const float a = 0.7f * static_cast<float>(s);
            ShotTypeBasicController::Create(glm::vec3(0.0f), glm::vec3(20.0f * std::sin(a), 0.0f, 20.0f * std::cos(a)));
        }
    };
    topUp();
    size_t frameAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        topUp();
        state.ResumeTiming();
        const size_t before = alloc_count::Allocations();
        engine.RunFrame(1.0f / 60.0f);
        frameAllocations += alloc_count::Allocations() - before;
    }
    state.counters["rocks"] = rocks;
    state.counters["objects"] = static_cast<double>(engine.world().ObjectCount());
    // Rocks that break make pieces and explosions, so a play frame does allocate; the figure shows how much.
    state.counters["allocs_per_frame"] = static_cast<double>(frameAllocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayFrameWave20)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
