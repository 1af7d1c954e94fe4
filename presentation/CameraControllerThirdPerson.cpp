/*
 * Builds a chase camera with its sky and moves it after the ship. Create sets the starting pose;
 * Start adds the camera, chooses the skybox and instantiates its dome. LateUpdate eases OurAngle
 * towards the ship's angle, places the camera from it and then centres the dome on the new
 * position. The skybox index is kept in the preferences, while the chosen material goes into the
 * shared RenderSettings.
 */
#include "presentation/CameraControllerThirdPerson.h"

#include "campaign/GalaxySector.h"
#include "campaign/SkarversGameController.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "game/PlayerController1.h"
#include "game/STATE.h"
#include "settings/SETTINGS.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr glm::vec3 kStartPosition{0.0f, 5.0f, -10.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
}  // namespace

CameraControllerThirdPerson* CameraControllerThirdPerson::Create() {
    engine::Object* object = engine::CreateObject(s_ObjectName);
    auto* controller       = object->AddComponent<CameraControllerThirdPerson>();
    object->transform().SetPosition(kStartPosition);
    object->transform().SetRotation(engine::Transform::Euler({AngleTiltDownwards, 0.0f, 0.0f}));
    return controller;
}

// Reduces the difference to the range above -180 up to 180 before scaling it. From 350 to 10 it is
// -340, which becomes 20, so half way gives 360. The result is not wrapped and may leave 0..360;
// the next call copes, as it uses only the difference.
float CameraControllerThirdPerson::LerpAngle(float from, float to, float t) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta < 0.0f) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}

int CameraControllerThirdPerson::AdvanceSkyboxIndex() {
    int index = engine::Prefs::GetInt(s_WhichSkybox, 0) + 1;
    // Steps 0, 1, 2, 3, 0; with nothing saved the first result is 1. A saved index beyond the
    // range also returns to 0.
    if (index >= SkyboxCount) index = 0;
    engine::Prefs::SetInt(s_WhichSkybox, index);
    return index;
}

std::string CameraControllerThirdPerson::ChooseSkybox() {
    std::string shown;
    // Sky 0 goes in first as the fallback if the chosen one does not load. The returned path
    // follows what was really set, so that Start picks the matching dome; it is empty when neither
    // loads.
    const std::string first = std::string(s_SkyboxPrefix) + "0";
    if (auto sky = engine::Resources::Load<engine::Material>(first)) {
        engine::RenderSettings::skybox = sky;
        shown = first;
    }
    // The stepped index advances in every mode; the campaign shows its sector's own backdrop instead.
    int index = AdvanceSkyboxIndex();
    // Without a controller or a current sector the stepped index stands. The remainder maps any
    // non-negative sector number onto the four skies: 6 shows sky 2.
    if (SETTINGS::IsZunnGameModeSkarvers())
        if (const SkarversGameController* rgc = STATE::RGC().Get())
            if (const GalaxySector* sector = rgc->GetCurrentSector()) index = sector->SkyboxNo % SkyboxCount;
    const std::string chosen = s_SkyboxPrefix + std::to_string(index);
    if (auto sky = engine::Resources::Load<engine::Material>(chosen)) {
        engine::RenderSettings::skybox = sky;
        shown = chosen;
    }
    return shown;
}

void CameraControllerThirdPerson::PlaceSkyDome() {
    if (engine::Object* dome = SkyDome.Get()) dome->transform().SetPosition(transform().position());
}

void CameraControllerThirdPerson::Start() {
    engine::Camera* camera  = GetObject()->AddComponent<engine::Camera>();
    camera->fieldOfView     = FieldOfView;
    camera->depth           = DrawingDepth;
    camera->backgroundColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    camera->clearFlags      = engine::CameraClearFlags::Skybox;
    OurCamera               = camera;
    const std::string sky   = ChooseSkybox();
    const auto dome = sky.empty() ? nullptr : engine::Resources::Load<engine::Prefab>(sky + s_SkyDomeSuffix);
    if (dome) SkyDome = dome->Instantiate();
    // Centres the dome at once rather than leaving it where it was instantiated until the first
    // LateUpdate.
    PlaceSkyDome();
}

void CameraControllerThirdPerson::LateUpdate() {
    Follow();
    PlaceSkyDome();  // after the camera has moved, so the far-off dome never lags behind it
}

void CameraControllerThirdPerson::PlaceBehind(engine::Transform& camera, const engine::Transform& ship, float heading) {
    const glm::quat turn    = glm::angleAxis(glm::radians(heading), kUp);
    const glm::vec3 forward = turn * kForward;
    // For an upright ship at the origin with heading 0 this gives (0, 5, -10), the same as
    // kStartPosition. The distance back follows the eased heading, but the height follows the
    // ship's own up axis.
    camera.SetPosition(ship.position() - forward * BehindPlayer + ship.up() * AbovePlayer);
    // The tilt is applied first and the turn second, so the camera looks down by the same angle at
    // any heading.
    camera.SetRotation(turn * engine::Transform::Euler({AngleTiltDownwards, 0.0f, 0.0f}));
}

void CameraControllerThirdPerson::Follow() {
    PlayerController1* ship = STATE::pc1().Get();
    // With no ship the camera stays where it was and keeps OurAngle.
    if (!SETTINGS::IsThirdPersonCameraMode() || !ship) return;
    // At 60 frames a second this closes a twentieth of the remaining angle per frame. LerpAngle
    // clamps the factor, so a frame longer than a third of a second lands on the ship's angle
    // without overshooting.
    OurAngle = LerpAngle(OurAngle, ship->angle, engine::Time::DeltaTime() * Snappiness);
    PlaceBehind(transform(), ship->transform(), OurAngle);
}
