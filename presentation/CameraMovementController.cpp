/*
 * Holds the main camera over the ship at a height that depends on speed, screen shape and view
 * mode. Attach puts the controller on the camera's object; Start sets up the camera and the first
 * height, and LateUpdate repeats Place. The ship's last position and velocity are kept in members,
 * so the camera stays over that spot when the ship is gone. PlaneOfActionManager is added to the
 * same object once the first Place has run.
 */
#include "presentation/CameraMovementController.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/PlaneOfActionManager.h"
#include "game/PlayerController1.h"
#include "game/STATE.h"
#include "settings/configure.h"
#include "presentation/MR.h"
#include "settings/SETTINGS.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr float kAttractPitch    = 70.0f;
constexpr float kThirdPitch      = 90.0f;  // the hidden camera looks straight down
constexpr float kDegreesToRadians = 3.1415927f / 180.0f;
}  // namespace

CameraMovementController* CameraMovementController::Attach(engine::Camera* camera, bool blackedOut) {
    // The camera must not be null. Start reads BlackedOut, so the flag has to be set before it
    // runs.
    auto* controller      = camera->GetObject()->AddComponent<CameraMovementController>();
    controller->BlackedOut = blackedOut;
    return controller;
}

float CameraMovementController::CHF() const {
    if (STATE::IsAttractMode || SETTINGS::IsThirdPersonCameraMode()) return 1.0f;
    return MR::LS() ? LandscapeHeightFactor : 1.0f;
}

float CameraMovementController::CamLookDownAngle() const {
    // Attract mode is tested first, so a menu keeps its own pitch even when the third-person view
    // is the chosen setting.
    if (STATE::IsAttractMode) return kAttractPitch;
    if (SETTINGS::IsThirdPersonCameraMode()) return kThirdPitch;
    const configure& config = configure::Instance();
    return config.TV || config.PC ? DesktopPitch : TouchPitch;
}

glm::vec3 CameraMovementController::extraOffset() const {
    return STATE::IsAttractMode || !SETTINGS::IsThirdPersonCameraMode() ? BehindShip : glm::vec3(0.0f);
}

float CameraMovementController::TargetHeight() const { return TargetHeightAt(glm::length(lastPlayerVelocity)); }

float CameraMovementController::TargetHeightAt(float speed) const {
    float target = CamAboveDistance;
    // Speed 10 gives 50 + (10 - 5) * 2 = 60; from speed 15 on the cap holds it at 70.
    if (speed > CamLiftMinSpeedForLift) target += (speed - CamLiftMinSpeedForLift) * CamLiftSpeedToLiftFactor;
    return std::min(target, CamAboveDistance + CamLiftupMaximum);
}

void CameraMovementController::Start() {
    if (auto* camera = GetComponent<engine::Camera>()) {
        camera->backgroundColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        camera->fieldOfView     = FieldOfView;
        camera->clearFlags      = engine::CameraClearFlags::SolidColor;
        if (BlackedOut) {
            // No layers to draw and no clearing, so this camera neither shows anything nor wipes
            // the picture.
            camera->cullingMask = 0;
            camera->clearFlags  = engine::CameraClearFlags::Nothing;
        }
    }
    // Starts at the resting height; from 0 the slow smoothing in Place would take hundreds of
    // frames to climb there.
    AccumulatedCamAboveDistance = CamAboveDistance * CHF();
    Place();
    GetObject()->AddComponent<PlaneOfActionManager>();
}

void CameraMovementController::LateUpdate() { Place(); }

void CameraMovementController::Place() {
    // The smoothing counts frames, not seconds, so without this the height would go on changing
    // during a pause.
    if (engine::Time::TimeScale() == 0.0f) return;
    if (PlayerController1* ship = STATE::pc1().Get()) {
        PlayersLastPosition = ship->transform().position();
        lastPlayerVelocity  = ship->velocity;
    }
    // Speed is ignored here, which keeps the target height, and with it the visible region,
    // steady.
    if (SETTINGS::IsThirdPersonCameraMode()) lastPlayerVelocity = glm::vec3(0.0f);

    // Closes a hundredth of the gap per call: from 50 towards 60 the next height is 50.1.
    AccumulatedCamAboveDistance =
        AccumulatedCamAboveDistance * (1.0f - CamLiftupSnappiness) + CamLiftupSnappiness * (CHF() * TargetHeight());

    const float pitch = CamLookDownAngle();
    transform().SetLocalRotation(engine::Transform::Euler({pitch, 0.0f, 0.0f}));
    const glm::vec3 p = PlayersLastPosition;
    const glm::vec3 e = extraOffset();
    const float     a = AccumulatedCamAboveDistance;
    // Pulls the camera back in proportion to its height: at 50 up and a pitch of 55 degrees, about
    // 28.7. Straight down, the cosine is practically 0 and the camera sits right above the ship.
    transform().SetPosition({p.x + e.x, a + p.y + e.y, p.z + e.z - a * std::cos(pitch * kDegreesToRadians)});
}
