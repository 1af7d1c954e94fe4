#include "menus/mainmenu_tv.h"

#include "menus/SceneHelper.h"
#include "menus/mainmenu.h"

#include "engine/scene/SceneManager.h"

void mainmenu_tv::ActivateForMainmenu() {
    // Falls back to the ordinary menu's scene directly: going through mainmenu::ActivateMainMenu would
    // come straight back here on a television device.
    if (!engine::SceneManager::IsRegistered(s_SceneName)) {
        SceneHelper::LoadScene(mainmenu::s_Mainmenu_PRIVATE);
        return;
    }
    SceneHelper::LoadScene(s_SceneName);
    if (engine::SceneManager::IsRegistered(s_CameraSceneName)) SceneHelper::LoadScene(s_CameraSceneName, true);
}
