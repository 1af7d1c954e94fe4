/*
 * Starts a game in the mode SETTINGS holds: either mode runs STATE::InitGame first and then opens
 * its own play screen, while a mode that is neither returns to the main menu.
 */
#include "menus/initgame.h"

#include "campaign/SkarversGameController.h"
#include "game/STATE.h"
#include "menus/playing_micro.h"
#include "menus/mainmenu.h"
#include "settings/SETTINGS.h"

void initgame::Start() {
    if (SETTINGS::IsZunnGameModeArcade()) StartArcade();
    else if (SETTINGS::IsZunnGameModeSkarvers()) StartSkarvers();
    else mainmenu::ActivateMainMenu();
}

void initgame::StartCommon() { STATE::InitGame(); }

void initgame::StartArcade() {
    StartCommon();
    playing_micro::Activate();
}

void initgame::StartSkarvers() {
    StartCommon();
    SkarversGameController::Create()->EnterGalaxyOverlay();
}
