#pragma once

#include "game/SceneNames.h"

#include "engine/core/Component.h"

// The mode selection screen of the arcade product: the view-mode chooser over the drifting rocks, the
// Up and Down keys to pick the view, Return or the PLAY button to start, Escape back to the main menu.
class gameoptions : public engine::Component {
public:
    static constexpr const char* s_SceneName = SceneNames::Gameoptions;
    static constexpr const char* s_Title     = "MODE SELECT";
    static constexpr const char* s_Play      = "PLAY";
    static constexpr int         TitleFontSize = 20;

    // The scene's objects: a "Main Camera", a "Directional light" and the script object.
    static void BuildScene();

    void Start() override;
    void Update() override;
    void OnGui() override;

private:
    static void StepViewMode(int step);
};
