#pragma once

// Every scene's name, said once. Screens open one another by name through SceneHelper and the engine's
// scene registry, so a rule or a screen can open a scene of a higher layer without knowing its code.
struct SceneNames {
    static constexpr const char* Zeroscene        = "zeroscene";
    static constexpr const char* Intro2           = "intro2";
    static constexpr const char* Mainmenu         = "mainmenu";
    static constexpr const char* MainmenuTV       = "mainmenu_tv";
    static constexpr const char* MainmenuTVCamera = "mainmenu_tv_camera";
    static constexpr const char* Initgame         = "initgame";
    static constexpr const char* PlayingMicro     = "playing_micro";
    static constexpr const char* Gameoptions      = "gameoptions";
    static constexpr const char* Gameoptions2     = "gameoptions2";  // mode selection with the campaign
    static constexpr const char* Options          = "options";
    static constexpr const char* Controls         = "controls";
    static constexpr const char* Credits          = "credits";
    static constexpr const char* Statistics       = "statistics";
    static constexpr const char* Highscores       = "highscores";
    static constexpr const char* Storeios         = "storeios";
    static constexpr const char* GalaxyOverlay    = "galaxy_overlay";
};
