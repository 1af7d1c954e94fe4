/*
 * Sets up the engine's services for one context, runs them in a fixed order each frame, and takes
 * them down again. The constructor registers the engine and its world as current before resetting
 * the services, and RunFrame and the destructor first switch to the stored context, because the
 * static calls they make depend on which one is current. Stages are borrowed pointers, called at
 * set points between the world's own steps.
 */
#include "engine/Engine.h"

#include "engine/audio/AudioMixer.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/net/Net.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
// Returns a reference into the context's slot, so callers can assign through it; the slot holds
// null until an engine registers.
Engine*& CurrentEngine() {
    struct Slot {
        Engine* engine = nullptr;
    };
    return Context::Current().Get<Slot>().engine;
}
}  // namespace

Engine::Engine(const EngineConfig& config) : context_(Context::Current()) {
    CurrentEngine() = this;
    World::SetCurrent(&world_);
    Time::Reset();
    SceneManager::Reset();
    Input::Reset();
    Input::SetBackend(config.input);
    Gui::Reset();
    RenderSettings::Reset();
    world_.SetGuiPrelude(&Gui::ResetState);
    Random::Seed(config.seeded ? config.seed
                               : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Platform::SetApplicationName(config.appName);
    // The folder has to be settled before Prefs::Open uses it.
    dataDir_ = config.dataDir.empty() ? Platform::DefaultDataDir(config.appName) : config.dataDir;
    Platform::SetDataDir(dataDir_);
    if (config.persistent) Prefs::Open(dataDir_);
}

Engine::~Engine() {
    const Context::Use use(context_);
    Platform::NotifyQuit();
    // The world is emptied while the audio, routines, network and store are still up, so destroy
    // hooks can still use them.
    world_.Clear();
    AudioMixer::Reset();
    Routines::Clear();
    Net::Shutdown();
    Prefs::Close();
    Resources::UnloadAll();
    SceneManager::Reset();
    Input::SetBackend(nullptr);
    // Cleared only if it still points here; a later engine made in the same context keeps its
    // registration.
    if (CurrentEngine() == this) CurrentEngine() = nullptr;
    if (World::Current() == &world_) World::SetCurrent(nullptr);
}

Engine* Engine::Current() { return CurrentEngine(); }

void Engine::AddStage(FrameStage* stage) { stages_.push_back(stage); }
void Engine::AddStageBefore(FrameStage* stage, FrameStage* next) {
    // If `next` is absent, find returns end() and the stage is added last.
    stages_.insert(std::find(stages_.begin(), stages_.end(), next), stage);
}
void Engine::RemoveStage(FrameStage* stage) { stages_.erase(std::remove(stages_.begin(), stages_.end(), stage), stages_.end()); }
void Engine::SetInput(InputBackend* input) { Input::SetBackend(input); }
bool Engine::quitRequested() const { return Platform::Get().QuitRequested(); }

// The loops below iterate over stages_ directly, so a stage must not be added or removed from
// within a stage's callback.
void Engine::RunFrame(float realStep) {
    Context::SetCurrent(&context_);
    Time::BeginFrame(realStep);
    const long frame = Time::FrameCount();
    for (FrameStage* s : stages_) s->PollPlatform();
    Input::BeginFrame(frame);
    Net::Update();
    Prefs::Update(Time::UnscaledTimeSinceStart());
    world_.StartPending();
    world_.Update();
    Routines::ResumeAll();
    world_.LateUpdate();
    for (FrameStage* s : stages_) s->Render();
    for (FrameStage* s : stages_) s->BeginGui();
    Gui::BeginFrame();
    ui::Canvas::LayoutAll();
    ui::EventSystem::ProcessFrame();
    world_.Gui();
    ui::Canvas::DrawAll();
    for (FrameStage* s : stages_) s->DrawGui();
    Gui::EndFrame();
    for (FrameStage* s : stages_) s->EndGui();
    world_.EndFrame();
    SceneManager::ApplyPending();
    world_.EndFrame();  // what the new scenes' builders destroyed at once
    Input::EndFrame();
    // Uses unscaled time, so slowing or stopping the game clock does not hold up the mixer.
    AudioMixer::Update(Time::UnscaledDeltaTime());
    for (FrameStage* s : stages_) s->Present();
}

}  // namespace engine
