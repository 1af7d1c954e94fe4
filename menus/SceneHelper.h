#pragma once

#include <functional>
#include <string>
#include <vector>

// The one way screens change scenes.
class SceneHelper {
public:
    // An empty name reloads the active scene. A synchronous load with setActive makes the scene the
    // active one on a later frame, once the load has completed; asynchronous loads ignore setActive.
    static void LoadScene(const std::string& s = "", bool additive = false, bool setActive = false,
                          bool loadAsync = false);
    static void UnloadScene(const std::string& s);
    static void AddScenes(const std::vector<std::string>& names);
    static void DropScenes(const std::vector<std::string>& names);
    static void DefineAndExecuteSceneStack(std::function<void()> action);
    static void ReExecuteSceneStack();

    static void ResetForTests();
};
