/*
 * Creates the camera, left at its default pose, and a light turned to a fixed angle.
 */
#include "presentation/MenuStage.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

#include <glm/vec3.hpp>

namespace {
const glm::vec3 kLightAngles{50.0f, -30.0f, 0.0f};  // degrees: a low sun from the upper left
}  // namespace

// Each call adds a new pair, so call it once per scene.
void BuildMenuCameraAndLight() {
    engine::CreateObject("Main Camera")->AddComponent<engine::Camera>();
    engine::Object* light = engine::CreateObject("Directional light");
    light->transform().SetRotation(engine::Transform::Euler(kLightAngles));
    light->AddComponent<engine::Light>();
}
