#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Builds a scene's objects. While it runs, new objects join the scene being built.
using SceneBuilder = std::function<void()>;

enum class LoadMode { Single, Additive };

struct Scene {
    int         id = -1;        // -1: no scene
    std::string name;
    bool IsValid() const { return id >= 0; }
};

// Progress of an asynchronous load or unload; done at the end of a later frame.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    bool done_ = false;
};

// Scenes registered by name. Loads and unloads take effect at the end of the frame in which they are
// asked for (asynchronous ones at the end of the frame after). A single load removes every object that
// is not marked to survive scene loads and makes the new scene active; an additive load keeps what is
// there and leaves the active scene as it was.
class SceneManager {
public:
    static void Register(const std::string& name, SceneBuilder builder);
    static bool IsRegistered(const std::string& name);
    static std::vector<std::string> RegisteredNames();

    static void LoadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadMode mode = LoadMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    static Scene ActiveScene();
    static bool  SetActiveScene(const std::string& name);  // false when no loaded scene has that name
    static Scene GetSceneByName(const std::string& name);  // the loaded scene, or an invalid one
    static std::vector<Scene> LoadedScenes();
    static int   LoadedSceneCount();

    // Names of the scenes loaded so far, in order (for run summaries and tests).
    static const std::vector<std::string>& History();

    // Engine side: apply what is due at the end of the frame.
    static void ApplyPending();
    static bool HasPending();
    static bool IsLoadPending(const std::string& name);  // a load of that scene waits for a frame's end
    static void Reset();  // forgets loaded scenes, pending work and history; keeps registrations
    static void ClearRegistry();

private:
    static void Apply(const std::string& name, LoadMode mode);
    static void Unload(const std::string& name);
    static void DropWaitingUnloads();
};

}  // namespace engine
