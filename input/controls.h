#pragma once

#include "game/SceneNames.h"

#include "engine/core/Component.h"

#include <functional>

// The controls screen of touch devices: the current movement control scheme, live on screen, with a
// button (and the C key) to cycle through the schemes.
class controls : public engine::Component {
public:
    static constexpr const char* s_SceneName = SceneNames::Controls;

    // Where leaving the screen goes; by default the main menu.
    static std::function<void()> returnDelegate();
    static void SetReturnDelegate(std::function<void()> action);

    // The scene's objects: a "Main Camera", a "Directional light" and the script object.
    static void BuildScene();

    void Start() override;
    void Update() override;
    void OnGui() override;


private:
};
