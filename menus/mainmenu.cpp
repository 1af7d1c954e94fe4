#include "menus/mainmenu.h"

#include "input/configure.h"
#include "menus/SceneHelper.h"
#include "menus/mainmenu_tv.h"
#include "settings/ProductConfiguration.h"

std::string mainmenu::s_Gameoptions() { return ProductConfiguration::EnableSkarvers ? "gameoptions2" : "gameoptions"; }

void mainmenu::ActivateMainMenu() {
    if (configure::Instance().TV) mainmenu_tv::ActivateForMainmenu();
    else SceneHelper::LoadScene(s_Mainmenu_PRIVATE);
}

void mainmenu::ActivateOptions() { SceneHelper::LoadScene(s_Options_PRIVATE); }
