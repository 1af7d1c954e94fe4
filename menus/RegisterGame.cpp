/*
 * Hands the scene manager one builder for each of two scenes; a builder runs when its scene is
 * loaded and creates the camera and light first, then the object that carries the scene's script.
 */
#include "menus/RegisterGame.h"

#include "menus/initgame.h"
#include "menus/playing_micro.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneManager.h"

namespace {

const glm::vec3 kLightAngles{50.0f, -30.0f, 0.0f};  // a low sun from the upper left

void BuildCameraAndLight() {
    engine::CreateObject("Main Camera")->AddComponent<engine::Camera>();
    engine::Object* light = engine::CreateObject("Directional light");
    light->transform().SetRotation(engine::Transform::Euler(kLightAngles));
    light->AddComponent<engine::Light>();
}

template <class Script>
void RegisterScriptScene(const char* name) {
    // The lambda copies the pointer and not the text, so the characters behind name must outlive
    // the registration.
    engine::SceneManager::Register(name, [name] {
        BuildCameraAndLight();
        engine::CreateObject(name)->AddComponent<Script>();
    });
}

}  // namespace

void RegisterGame() {
    RegisterScriptScene<initgame>(initgame::s_SceneName);
    RegisterScriptScene<playing_micro>(playing_micro::s_SceneName);
}
