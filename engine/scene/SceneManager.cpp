/*
 * Queues scene loads and unloads and carries them out in ApplyPending, so a scene is not torn down
 * in the middle of the code that asked for the change. State lives in the current context: the
 * builders by name, the loaded scenes, the queue, and the ids of the active and the next scene.
 * Apply runs a builder with the world's creation scene set to the new scene, then sets it back to
 * the active one. Unload destroys a scene's objects and picks another active scene if needed.
 */
#include "engine/scene/SceneManager.h"
#include "engine/context/Context.h"

#include "engine/log/Log.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace engine {

namespace {

struct Pending {
    enum class Kind { Load, Unload } kind;
    std::string name;
    LoadMode    mode;
    bool        async;
    bool        seen = false;  // an async one is applied at the end of the frame after it was first seen
    std::shared_ptr<AsyncOperation> operation;
};

struct State {
    std::map<std::string, SceneBuilder> registry;
    std::vector<Scene>   loaded;
    std::vector<Pending> pending;
    std::vector<std::string> history;
    // Holds the id of an entry in loaded, or -1 when no scene is active.
    int activeId = -1;
    int nextId   = 1;  // 0 is the survivors' scene
};

State& S() {
    struct Slot {
        State state;
    };
    return Context::Current().Get<Slot>().state;
}

}  // namespace

// Registering a name again replaces its builder.
void SceneManager::Register(const std::string& name, SceneBuilder builder) { S().registry[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return S().registry.count(name) > 0; }

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : S().registry) names.push_back(name);
    return names;
}

void SceneManager::LoadScene(const std::string& name, LoadMode mode) {
    S().pending.push_back({Pending::Kind::Load, name, mode, false, false, nullptr});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    S().pending.push_back({Pending::Kind::Load, name, mode, true, false, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    S().pending.push_back({Pending::Kind::Unload, name, LoadMode::Single, true, false, op});
    return op;
}

Scene SceneManager::ActiveScene() {
    for (const Scene& s : S().loaded)
        if (s.id == S().activeId) return s;
    return {};
}

bool SceneManager::SetActiveScene(const std::string& name) {
    const Scene s = GetSceneByName(name);
    if (!s.IsValid()) return false;
    S().activeId = s.id;
    // Keeps the world in step, so objects made from now on join the newly active scene.
    World::Current()->SetCreationScene(s.id);
    return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    for (const Scene& s : S().loaded)
        if (s.name == name) return s;
    return {};
}

std::vector<Scene> SceneManager::LoadedScenes() { return S().loaded; }
int SceneManager::LoadedSceneCount() { return static_cast<int>(S().loaded.size()); }
const std::vector<std::string>& SceneManager::History() { return S().history; }
bool SceneManager::HasPending() { return !S().pending.empty(); }

bool SceneManager::IsLoadPending(const std::string& name) {
    const auto& pending = S().pending;
    return std::any_of(pending.begin(), pending.end(),
                       [&](const Pending& p) { return p.kind == Pending::Kind::Load && p.name == name; });
}

void SceneManager::ApplyPending() {
    auto& pending = S().pending;
    // Builders may ask for more loads; those are handled in a later frame, so take the due ones out first.
    std::vector<Pending> due;
    for (auto it = pending.begin(); it != pending.end();) {
        // An async request made in frame 10 is marked seen at the end of frame 10 and taken out at
        // the end of frame 11; a plain one goes at the end of frame 10.
        if (!it->async || it->seen) {
            due.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            it->seen = true;
            ++it;
        }
    }
    for (Pending& p : due) {
        if (p.kind == Pending::Kind::Load) Apply(p.name, p.mode);
        else Unload(p.name);
        // Set even when the name was not registered or not loaded, so code polling the operation
        // does not wait forever.
        if (p.operation) p.operation->done_ = true;
    }
}

void SceneManager::Apply(const std::string& name, LoadMode mode) {
    State& st = S();
    auto it = st.registry.find(name);
    if (it == st.registry.end()) {
        Log::Warning("scene", "'" + name + "' is not registered; load ignored");
        return;
    }
    World& world = *World::Current();
    if (mode == LoadMode::Single) {
        for (const Scene& s : st.loaded) world.DestroySceneNow(s.id);
        st.loaded.clear();
        DropWaitingUnloads();
    }
    // Ids count up and are not reused until Reset, so two loads of one name can be told apart.
    const Scene scene{st.nextId++, name};
    st.loaded.push_back(scene);
    st.history.push_back(name);
    // An additive load becomes active only when there is no valid active scene to keep.
    if (mode == LoadMode::Single || st.activeId < 0 || !ActiveScene().IsValid()) st.activeId = scene.id;

    // With scene 3 active, an additive load as scene 4 puts the builder's objects in 4; after the
    // switch back below, new objects join 3 again.
    world.SetCreationScene(scene.id);
    const SceneBuilder builder = it->second;  // a builder may re-register scenes
    ENGINE_ASSERT("scene", builder != nullptr);
    builder();
    world.SetCreationScene(st.activeId);
    // The scene just built is still loaded, and the active scene is one of the loaded ones.
    ENGINE_ASSERT("scene", !st.loaded.empty() && ActiveScene().IsValid());
}

// Unloads still waiting were asked for scenes a single load has just removed; applied later they
// would remove a new scene of the same name (an overlay dismissed in the frame the menu it belongs
// to is opened again).
void SceneManager::DropWaitingUnloads() {
    auto& pending = S().pending;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->kind != Pending::Kind::Unload) {
            ++it;
            continue;
        }
        // The scene is already gone, so whoever waits for this unload is told it is finished.
        if (it->operation) it->operation->done_ = true;
        it = pending.erase(it);
    }
}

void SceneManager::Unload(const std::string& name) {
    State& st = S();
    // When several loaded scenes share the name, the one loaded first goes.
    auto it = std::find_if(st.loaded.begin(), st.loaded.end(), [&](const Scene& s) { return s.name == name; });
    if (it == st.loaded.end()) return;
    // Copied before the erase invalidates the iterator. The scene leaves the list before its
    // objects are destroyed, so code run by their destruction no longer finds it loaded.
    const int id = it->id;
    st.loaded.erase(it);
    World::Current()->DestroySceneNow(id);
    if (st.activeId == id) {
        // The scene that has been loaded longest takes over as the active one.
        st.activeId = st.loaded.empty() ? -1 : st.loaded.front().id;
        World::Current()->SetCreationScene(st.activeId < 0 ? 1 : st.activeId);
    }
}

// Clears the bookkeeping; no object is destroyed here.
void SceneManager::Reset() {
    State& st = S();
    st.loaded.clear();
    st.pending.clear();
    st.history.clear();
    st.activeId = -1;
    st.nextId = 1;
}

void SceneManager::ClearRegistry() { S().registry.clear(); }

}  // namespace engine
