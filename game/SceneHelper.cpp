/*
 * Sends scene changes to the engine's scene manager and remembers, per engine context, how to get
 * back. Two pieces of state live in the context: a map from scene name to the action that leaves
 * that scene, and a single replayable action that builds a set of scenes. The menu loaders go
 * through LoadScene, and the device's main menu is also the way back for a scene with no action of
 * its own.
 */
#include "game/SceneHelper.h"
#include "engine/context/Context.h"

#include "game/CallAfterDelay.h"
#include "game/SceneNames.h"
#include "settings/configure.h"

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

#include <map>

namespace {

// The local Slot here and the one in SceneStack are distinct types despite the shared name, so the
// context holds them apart.
std::map<std::string, std::function<void()>>& Returns() {
    struct Slot {
        std::map<std::string, std::function<void()>> returns;
    };
    return engine::Context::Current().Get<Slot>().returns;
}

std::function<void()>& SceneStack() {
    struct Slot {
        std::function<void()> action;
    };
    return engine::Context::Current().Get<Slot>().action;
}

engine::LoadMode ModeFor(bool additive) { return additive ? engine::LoadMode::Additive : engine::LoadMode::Single; }

}  // namespace

void SceneHelper::LoadScene(const std::string& s, bool additive, bool setActive, bool loadAsync) {
    // Copied into a local because the delayed call below captures it by value and runs after the
    // caller's string may be gone.
    const std::string name = s.empty() ? engine::SceneManager::ActiveScene().name : s;
    if (loadAsync) {
        engine::SceneManager::LoadSceneAsync(name, ModeFor(additive));
        return;
    }
    engine::SceneManager::LoadScene(name, ModeFor(additive));
    if (setActive) {
        // The load lands at the end of this frame; the scene can be made active only after that. The
        // delayed call must outlive a single load, which removes the scene it was made in.
        CallAfterDelay* call = CallAfterDelay::Create(0.0f, [name] { engine::SceneManager::SetActiveScene(name); });
        engine::MarkSurviveSceneLoad(call->GetObject());
    }
}

void SceneHelper::UnloadScene(const std::string& s) { engine::SceneManager::UnloadSceneAsync(s); }

void SceneHelper::AddScenes(const std::vector<std::string>& names) {
    for (const std::string& name : names) engine::SceneManager::LoadScene(name, engine::LoadMode::Additive);
}

void SceneHelper::DropScenes(const std::vector<std::string>& names) {
    for (const std::string& name : names) UnloadScene(name);
}

void SceneHelper::DefineAndExecuteSceneStack(std::function<void()> action) {
    SceneStack() = std::move(action);
    ReExecuteSceneStack();
}

// Does nothing until an action has been defined. The stored function runs in place, not from a
// copy, so an action must not call DefineAndExecuteSceneStack itself: that would replace the
// function while it is running.
void SceneHelper::ReExecuteSceneStack() {
    if (SceneStack()) SceneStack()();
}

void SceneHelper::LoadMainMenu() {
    if (configure::Instance().TV) LoadTelevisionMenu();
    else LoadScene(SceneNames::Mainmenu);
}

void SceneHelper::LoadTelevisionMenu() {
    // Not through LoadMainMenu when the television menu is missing: on a television device that would
    // come straight back here.
    if (!engine::SceneManager::IsRegistered(SceneNames::MainmenuTV)) {
        LoadScene(SceneNames::Mainmenu);
        return;
    }
    // The order matters: this single load replaces what is there, and the camera scene is then
    // added to it. The other way round, the single load would drop the camera scene.
    LoadScene(SceneNames::MainmenuTV);
    if (engine::SceneManager::IsRegistered(SceneNames::MainmenuTVCamera)) LoadScene(SceneNames::MainmenuTVCamera, true);
}

// Returns a copy, so an action already fetched still works after ForgetReturnFrom. Looking up with
// find adds no entry for an unknown scene, and an entry holding an empty function counts as none.
std::function<void()> SceneHelper::ReturnFrom(const std::string& scene) {
    const auto it = Returns().find(scene);
    if (it != Returns().end() && it->second) return it->second;
    return [] { LoadMainMenu(); };
}

void SceneHelper::SetReturnFrom(const std::string& scene, std::function<void()> action) {
    Returns()[scene] = std::move(action);
}

void SceneHelper::ForgetReturnFrom(const std::string& scene) { Returns().erase(scene); }

