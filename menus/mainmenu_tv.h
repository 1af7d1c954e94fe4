#pragma once

// The television main menu's entry point.
class mainmenu_tv {
public:
    static constexpr const char* s_SceneName       = "mainmenu_tv";
    static constexpr const char* s_CameraSceneName = "mainmenu_tv_camera";

    // Opens the television main menu (its scene, with its camera scene added) when it exists, else the
    // ordinary main menu.
    static void ActivateForMainmenu();
};
