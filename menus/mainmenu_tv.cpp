#include "menus/mainmenu_tv.h"

#include "game/SceneHelper.h"

void mainmenu_tv::ActivateForMainmenu() { SceneHelper::LoadTelevisionMenu(); }
