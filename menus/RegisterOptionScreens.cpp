/*
 * Registers the six option screens, all built alike: one template, given the script's type, makes
 * the camera and light and then an object named after the scene with the script on it. A new
 * screen needs a static s_SceneName and one more line below.
 */
#include "menus/RegisterOptionScreens.h"
#include "presentation/MenuStage.h"

#include "menus/accessibility.h"
#include "menus/credits.h"
#include "menus/keybindings.h"
#include "menus/options.h"
#include "menus/statistics.h"
#include "menus/storeios.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneManager.h"

namespace {

// A menu scene: its camera (the attract-mode backdrop needs one), a light and the screen's script.
template <class Screen>
void BuildMenuScene() {
    BuildMenuCameraAndLight();
    // The object's name depends on Screen, so the compiler must be told that AddComponent is a
    // template.
    engine::CreateObject(Screen::s_SceneName)->template AddComponent<Screen>();
}

}  // namespace

void RegisterOptionScreens() {
    engine::SceneManager::Register(options::s_SceneName, BuildMenuScene<options>);
    engine::SceneManager::Register(credits::s_SceneName, BuildMenuScene<credits>);
    engine::SceneManager::Register(storeios::s_SceneName, BuildMenuScene<storeios>);
    engine::SceneManager::Register(statistics::s_SceneName, BuildMenuScene<statistics>);
    engine::SceneManager::Register(keybindings::s_SceneName, BuildMenuScene<keybindings>);
    engine::SceneManager::Register(accessibility::s_SceneName, BuildMenuScene<accessibility>);
}
