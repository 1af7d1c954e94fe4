// The busiest arcade moment in a real window (run under Xvfb for llvmpipe figures): wave 20 in the
// chase view, the ship turning and firing its full triple-shot list, rocks breaking, two saucers
// dropping bombs and explosions going off, with the head-up display and the distant scenery. Each
// iteration is one whole frame: update, render, GUI, present and a wait for the GPU to finish.
// Skips when no window can be opened. SKARVERS_BENCH_SCREENSHOT=PREFIX writes PREFIX960.png and so on:
// the last measured frame of each size, to see what was measured.
#include "BenchWindow.h"

#include "app/App.h"
#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/random/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/DefaultAxes.h"
#include "game/AlienFactory.h"
#include "game/AsteroidFactory.h"
#include "game/ExplosionFactory.h"
#include "game/InteractionManager.h"
#include "game/PlayerController1.h"
#include "game/STATE.h"
#include "settings/PersistentSingleton.h"
#include "settings/configure.h"
#include "settings/SETTINGS.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int   kArrivalFrames = 200;   // the first ship is in play after 2.5 s
constexpr int   kWarmUpFrames = 120;    // explosions and trails reach their steady count
constexpr int   kMeasuredFrames = 600;  // ten seconds of play
constexpr int   kWave = 20;
constexpr int   kRocks = 30;            // the wave's 8 large rocks well into breaking up; kept topped up
constexpr int   kSaucers = 2;
constexpr float kShipClearance = 8.0f;  // nothing comes closer, so the ship is never lost mid-run
constexpr int   kRockBlastEvery = 30;   // frames; each explosion lasts 2 s, so about four at once
constexpr int   kSaucerBlastEvery = 60;
constexpr int   kDebrisChunks = 10;
constexpr float kTurnRate = 0.35f;      // of full rotation: the chase camera sweeps the scenery
// Six presses a second: four triple volleys in flight keep the twelve-shot list full, and each
// volley flies far enough to reach the rocks before it makes way for the next.
constexpr int   kFramesPerPress = 10;

double WallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double CpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Wall time of the frame's phases: a stage added before the window and one after bracket what the
// window does in each hook.
struct PhaseTimes {
    double render = 0, gui = 0, present = 0;
};

class PhaseMark : public engine::FrameStage {
public:
    PhaseMark(PhaseTimes& times, bool opening) : times_(times), sign_(opening ? -1.0 : 1.0) {}
    void Render() override { times_.render += sign_ * WallMs(); }
    void BeginGui() override { if (sign_ < 0) times_.gui -= WallMs(); }
    void EndGui() override { if (sign_ > 0) times_.gui += WallMs(); }
    void Present() override { times_.present += sign_ * WallMs(); }

private:
    PhaseTimes& times_;
    double sign_;
};

void RegisterTheGame() {
    engine::Resources::Reset();
    engine::Resources::AddRoot(SKARVERS_BUILD_ASSETS);
    engine::Resources::AddRoot(SKARVERS_SOURCE_ASSETS);
    engine::Gui::SetDefaultFontFile(std::string(SKARVERS_BUILD_ASSETS) + "/Fonts/DejaVuSans.ttf");
    engine::Gui::RegisterResourceLoaders();
    engine::AudioMixer::RegisterResourceLoaders();
    engine::DefineDefaultAxes();
    engine::Resources::Register(configure::s_ResourceName, [] { return std::make_shared<engine::TextAsset>("pc"); });
    PersistentSingleton<configure>::Forget();
    app::SkarversGame().registerAll(app::Options{});
}

glm::vec3 NearShip(float reach) {
    const PlayerController1* ship = STATE::pc1().Get();
    const glm::vec3 at = ship ? ship->transform().position() : glm::vec3(0.0f);
    return at + glm::vec3(engine::Random::Real(-reach, reach), 0.0f, engine::Random::Real(-reach, reach));
}

void KeepClearOfShip(const std::optional<InteractionManager::ObjectList>& list) {
    const PlayerController1* ship = STATE::pc1().Get();
    if (!list || !ship) return;
    const glm::vec3 centre = ship->transform().position();
    for (const engine::ObjectRef& ref : *list) {
        engine::Object* o = ref.Get();
        if (!o) continue;
        glm::vec3 away = o->transform().position() - centre;
        away.y = 0.0f;
        const float d = glm::length(away);
        if (d >= kShipClearance) continue;
        away = d > 1e-3f ? away / d : glm::vec3(1.0f, 0.0f, 0.0f);
        o->transform().SetPosition(centre + away * kShipClearance);
    }
}

int LiveCount(const std::optional<InteractionManager::ObjectList>& list) {
    if (!list) return 0;
    return static_cast<int>(std::count_if(list->begin(), list->end(), [](const engine::ObjectRef& r) { return r.Get(); }));
}

// What a player tapping fire while turning does, and what a wave 20 keeps bringing; runs between frames.
void StageTheMoment(long frame) {
    // The window's first focus events pause the game, as leaving the window would.
    STATE::MasterSetRunning(true);
    STATE::CommandedFire1 = frame % kFramesPerPress == 0;
    STATE::CommandedRelativeRotation = kTurnRate;
    STATE::CommandedRotationStrength = 1.0f;
    for (int n = LiveCount(InteractionManager::asteroids); n < kRocks; ++n)
        AsteroidFactory::Create(n % 2 ? AsteroidFactory::MEDIUM : AsteroidFactory::SMALL);
    for (int n = LiveCount(InteractionManager::aliens); n < kSaucers; ++n)
        AlienFactory::CreateZunnSaucer(NearShip(25.0f), n % 2 ? AlienFactory::SMALL : AlienFactory::LARGE);
    if (frame % kRockBlastEvery == 0) ExplosionFactory::CreateFromTemplate("Prefabs/expl_asteroid_compound", NearShip(15.0f));
    if (frame % kSaucerBlastEvery == 0) {
        const glm::vec3 at = NearShip(15.0f);
        ExplosionFactory::CreateFromTemplate("Prefabs/expl_alien_saucer", at);
        ExplosionFactory::BlowChunks(at, glm::vec3(0.0f), kDebrisChunks);
    }
    KeepClearOfShip(InteractionManager::asteroids);
    KeepClearOfShip(InteractionManager::aliens);
    KeepClearOfShip(InteractionManager::bombs);
}

int ParticlesAlive() {
    int n = 0;
    for (const engine::ParticleSystem* s : engine::ParticleSystem::AllSystems()) n += s->particleCount();
    return n;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p / 100.0 * static_cast<double>(v.size() - 1))];
}

void BM_BusyArcadeFrame(benchmark::State& state) {
    auto window = OpenBenchWindow(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!window) return;
    engine::Context context;  // the run's state, dropped with this benchmark
    const engine::Context::Use use(context);
    engine::EngineConfig config;
    config.persistent = false;
    config.seeded = true;
    config.seed = kWave;
    engine::Engine engine(config);
    PhaseTimes phases;
    PhaseMark opening(phases, true), closing(phases, false);
    engine.AddStage(&opening);
    engine.AddStage(window.get());
    engine.AddStage(&closing);
    RegisterTheGame();
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    engine::SceneManager::LoadScene("initgame");
    for (int i = 0; i < kArrivalFrames; ++i) {
        STATE::MasterSetRunning(true);
        engine.RunFrame(kStep);
    }
    STATE::wave = kWave;
    STATE::ships = 1000000;
    STATE::SetShotlevel(STATE::MAXSHOTLEVEL);
    for (int i = 0; i < InteractionManager::ArcadeWaveRockCount(kWave); ++i) AsteroidFactory::Create(AsteroidFactory::LARGE);
    long frame = 0;
    for (int i = 0; i < kWarmUpFrames; ++i, ++frame) {
        StageTheMoment(frame);
        engine.RunFrame(kStep);
    }

    phases = PhaseTimes{};
    std::vector<double> wall;
    wall.reserve(kMeasuredFrames);
    double processCpu = 0, threadCpu = 0, shots = 0, particles = 0, rocks = 0;
    long drawCalls = 0, triangles = 0, shipLosses = 0, pausedFrames = 0;
    const char* screenshot = std::getenv("SKARVERS_BENCH_SCREENSHOT");
    for (auto _ : state) {
        state.PauseTiming();
        StageTheMoment(frame++);
        if (screenshot && wall.size() + 1 == static_cast<size_t>(state.max_iterations))
            window->RequestScreenshot(screenshot + std::to_string(state.range(0)) + ".png");
        const bool shipThere = STATE::pc1().Get() != nullptr;
        state.ResumeTiming();
        const double wall0 = WallMs(), process0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID), thread0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        engine.RunFrame(kStep);
        window->Finish();
        wall.push_back(WallMs() - wall0);
        processCpu += CpuMs(CLOCK_PROCESS_CPUTIME_ID) - process0;
        threadCpu += CpuMs(CLOCK_THREAD_CPUTIME_ID) - thread0;
        state.PauseTiming();
        drawCalls += window->stats().drawCalls;
        triangles += window->stats().triangles;
        shots += InteractionManager::shots ? static_cast<double>(InteractionManager::shots->size()) : 0.0;
        rocks += LiveCount(InteractionManager::asteroids);
        particles += ParticlesAlive();
        if (shipThere && !STATE::pc1().Get()) ++shipLosses;
        if (!STATE::IsRunning()) ++pausedFrames;
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(state.iterations());
    double total = 0;
    for (double ms : wall) total += ms;
    state.counters["wall_ms"] = total / frames;
    state.counters["wall_p95_ms"] = Percentile(wall, 95.0);
    state.counters["wall_max_ms"] = Percentile(wall, 100.0);
    state.counters["thread_cpu_ms"] = threadCpu / frames;
    state.counters["process_cpu_ms"] = processCpu / frames;  // with llvmpipe's rasteriser threads
    state.counters["game_ms"] = (total - phases.render - phases.gui - phases.present) / frames;
    state.counters["render_ms"] = phases.render / frames;
    state.counters["gui_ms"] = phases.gui / frames;
    state.counters["present_ms"] = phases.present / frames;  // the swap; the GPU wait is in wall_ms
    state.counters["draw_calls"] = static_cast<double>(drawCalls) / frames;
    state.counters["triangles"] = static_cast<double>(triangles) / frames;
    state.counters["rocks"] = rocks / frames;
    state.counters["shots"] = shots / frames;
    state.counters["particles"] = particles / frames;
    state.counters["ship_losses"] = static_cast<double>(shipLosses);
    state.counters["paused_frames"] = static_cast<double>(pausedFrames);  // 0, or the figures are of a still game
    state.SetLabel(window->description());
}
BENCHMARK(BM_BusyArcadeFrame)
    ->Args({960, 540})
    ->Args({1280, 720})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
