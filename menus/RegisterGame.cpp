/*
 * Registers the two play scenes under their scripts' own names. Each builder makes the camera and
 * light first, then one object that bears the scene's name and carries its script.
 */
#include "menus/RegisterGame.h"
#include "presentation/MenuStage.h"

#include "menus/initgame.h"
#include "menus/playing_micro.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneManager.h"

namespace {

template <class Script>
void RegisterScriptScene(const char* name) {
    engine::SceneManager::Register(name, [name] {
        BuildMenuCameraAndLight();
        engine::CreateObject(name)->AddComponent<Script>();
    });
}

}  // namespace

void RegisterGame() {
    RegisterScriptScene<initgame>(initgame::s_SceneName);
    RegisterScriptScene<playing_micro>(playing_micro::s_SceneName);
}
