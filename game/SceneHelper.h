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

    // The main menu of the device: the television menu on television devices, else the ordinary one.
    static void LoadMainMenu();
    // The television menu's scene with its camera scene added; the ordinary main menu's scene where the
    // television menu is not registered.
    static void LoadTelevisionMenu();

    // Where a screen goes when it is left, set by whoever opens it: the action given for the scene, else
    // the device's main menu.
    static std::function<void()> ReturnFrom(const std::string& scene);
    static void SetReturnFrom(const std::string& scene, std::function<void()> action);
    static void ForgetReturnFrom(const std::string& scene);

};
