#pragma once

#include "game/SceneNames.h"

// The television main menu's entry point.
class mainmenu_tv {
public:
    static constexpr const char* s_SceneName       = SceneNames::MainmenuTV;
    static constexpr const char* s_CameraSceneName = SceneNames::MainmenuTVCamera;

    // Opens the television main menu (its scene, with its camera scene added) when it exists, else the
    // ordinary main menu.
    static void ActivateForMainmenu();
};
