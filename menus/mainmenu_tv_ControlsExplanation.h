#pragma once

#include "engine/core/Component.h"

// Beside the television pause overlay: which control scheme the pad drives, as the observable
// "Settings/CurrentlyDisplayedControlScheme" (1: directional steering in the top-down view, else 0)
// that the scene's panels are bound to. It leaves as soon as the game clock runs again.
class mainmenu_tv_ControlsExplanation : public engine::Component {
public:
    static constexpr const char* s_SceneName = "mainmenu_tv_ControlsExplanation";

    static constexpr int RelativeScheme    = 0;
    static constexpr int DirectionalScheme = 1;

    static void CoActivateDuringPauseMenu();  // adds the scene
    static void Dismiss();                    // unloads it when loaded

    static int SchemeShown();  // what the observable should hold now

    // A panel per scheme, in the scheme's order, bound to the observable: the one it names shows.
    static void BuildScene();
    static constexpr const char* s_PanelNames[] = {"RelativeControls", "DirectionalControls"};

    void Update() override;
};
