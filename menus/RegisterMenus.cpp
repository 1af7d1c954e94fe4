/*
 * Binds each menu scene's name to the function that builds it, and ties the main menu to two other
 * parts: the store's notice and the high scores' play button. Plain screens go through the two
 * templates below, while the others bring their own builders.
 */
#include "menus/RegisterMenus.h"

#include "menus/gameoptions2.h"
#include "highscores/highscores.h"
#include "menus/galaxy_overlay.h"
#include "menus/gameoptions.h"
#include "menus/intro2.h"
#include "menus/mainmenu.h"
#include "menus/mainmenu_tv.h"
#include "menus/zeroscene.h"
#include "presentation/HUDForSkarvers2.h"
#include "presentation/MenuStage.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneManager.h"

namespace {

template <class Script>
void RegisterScriptOnlyScene(const char* name) {
    // The builder keeps the bare pointer, not a copy of the text, so name must outlive the
    // registration.
    engine::SceneManager::Register(name, [name] { engine::CreateObject(name)->AddComponent<Script>(); });
}

// The menus show drifting rocks, so their scenes bring a camera and a light.
template <class Script>
void RegisterMenuScene(const char* name) {
    engine::SceneManager::Register(name, [name] {
        BuildMenuCameraAndLight();
        engine::CreateObject(name)->AddComponent<Script>();
    });
}

}  // namespace

void RegisterMenuHooks() {
    engine::Prefs::NoticeChanged().Listen("menus", [](engine::PrefsNotice notice) { mainmenu::s_StoreNotice = notice; });
    // The listener hears later changes only. This copy takes the notice that already stands, which
    // the menu would otherwise miss until the next change.
    mainmenu::s_StoreNotice = engine::Prefs::Notice();
}

void RegisterMenus() {
    RegisterScriptOnlyScene<zeroscene>(zeroscene::s_SceneName);
    RegisterMenuScene<intro2>(intro2::s_SceneName);
    RegisterMenuScene<mainmenu>(mainmenu::s_Mainmenu_PRIVATE);
    mainmenu_tv::RegisterScenes();
    engine::SceneManager::Register(gameoptions::s_SceneName, gameoptions::BuildScene);
    engine::SceneManager::Register(galaxy_overlay::s_SceneName, galaxy_overlay::BuildScene);
    engine::SceneManager::Register(HUDForSkarvers2::s_HUDForSkarvers2, HUDForSkarvers2::BuildScene);
    highscores::PlayButton = mainmenu::GuiProcessPlayButtonSingle;
    engine::SceneManager::Register(gameoptions2::s_SceneName, gameoptions2::BuildScene);
}
