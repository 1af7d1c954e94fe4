#pragma once

#include <string>

// The main menu screen's entry points and the scene names the screens share.
class mainmenu {
public:
    static constexpr const char* s_FirstGameScene   = "intro2";
    static constexpr const char* s_Initgame         = "initgame";
    static constexpr const char* s_Statistics       = "statistics";
    static constexpr const char* s_Highscores       = "highscores";
    static constexpr const char* s_Credits          = "credits";
    static constexpr const char* s_Controls         = "controls";
    static constexpr const char* s_Mainmenu_PRIVATE = "mainmenu";
    static constexpr const char* s_Options_PRIVATE  = "options";
    static std::string s_Gameoptions();  // "gameoptions2" with the campaign enabled, else "gameoptions"

    // Every return to the main menu goes through here; television devices get their own menu.
    static void ActivateMainMenu();
    static void ActivateOptions();
};
