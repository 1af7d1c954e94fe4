/*
 * Borrows the drawing camera for a single draw. Aim saves its transform and field of view and
 * writes the pose of the view not played in, and Restore writes the saved values back. Between
 * frames only the eased height and heading are carried over, and eased_ tells whether they may be
 * continued or must start afresh from the ship.
 */
#include "presentation/ReplayCamera.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "game/PlayerController1.h"
#include "game/STATE.h"
#include "presentation/CameraControllerThirdPerson.h"
#include "presentation/CameraMovementController.h"
#include "presentation/MR.h"
#include "settings/SETTINGS.h"
#include "settings/configure.h"

#include <glm/glm.hpp>

#include <cmath>

namespace {

// The device kind as configure reads it, without making configure's object should it not exist yet:
// touch devices have no "brelconfig".
bool TouchDevice() {
    const auto config = engine::Resources::Load<engine::TextAsset>(configure::s_ResourceName);
    // A call of rfind(prefix, 0) == 0 tests whether the text starts with that prefix. A missing or
    // empty config, or any other start, counts as touch.
    return !config || config->text.empty() || !(config->text.rfind("pc", 0) == 0 || config->text.rfind("tv", 0) == 0 ||
                                                config->text.rfind("web", 0) == 0);
}
}  // namespace

void ReplayCamera::SetOtherView(bool other) {
    // Only a real change restarts the easing, so setting the same value every frame is harmless to
    // it.
    if (other != other_) eased_ = false;
    other_ = other;
}

engine::Camera* ReplayCamera::DrawingCamera() {
    if (!SETTINGS::IsThirdPersonCameraMode()) return engine::Camera::Main();
    const auto* chase = engine::FindComponent<CameraControllerThirdPerson>();
    return chase ? chase->OurCamera.Get() : nullptr;
}

void ReplayCamera::Aim(float step) {
    // Undoing an earlier Aim first keeps saved_ equal to the game's own pose; otherwise a second
    // Aim would save the borrowed one.
    Restore();
    if (!other_) return;
    engine::Camera* camera = DrawingCamera();
    // The main camera's controller holds the top-down view's heights; every play scene has it.
    const engine::Camera* main = engine::Camera::Main();
    // The two helpers dereference the ship and the controller unchecked, so this test must come
    // first. Clearing eased_ makes the next ship start at its own height and heading instead of
    // gliding from the last one's.
    if (!camera || !STATE::pc1().Get() || !main || !main->GetComponent<CameraMovementController>()) {
        eased_ = false;
        return;
    }
    moved_ = camera;
    saved_.emplace(camera->transform());
    savedFieldOfView_ = camera->fieldOfView;
    // The choice is crossed on purpose: a game played in the chase view is shown from the top, and
    // the other way round.
    if (SETTINGS::IsThirdPersonCameraMode()) AimTopDown(*camera, step);
    else AimChase(*camera, step);
    // Set after the helpers, which read it to choose between snapping and easing.
    eased_ = true;
}

void ReplayCamera::Restore() {
    if (!saved_) return;
    // The camera may have been destroyed since Aim; then the saved pose is simply dropped.
    if (engine::Camera* camera = moved_.Get()) {
        camera->transform() = *saved_;  // a copy: setting the rotation again would normalise it anew
        camera->fieldOfView = savedFieldOfView_;
    }
    saved_.reset();
    moved_ = nullptr;
}

// As CameraMovementController places the main camera in the top-down view.
void ReplayCamera::AimTopDown(engine::Camera& camera, float step) {
    const PlayerController1& ship = *STATE::pc1().Get();
    const CameraMovementController& c = *engine::Camera::Main()->GetComponent<CameraMovementController>();
    float target = c.TargetHeightAt(glm::length(ship.velocity));
    if (MR::LS()) target *= CameraMovementController::LandscapeHeightFactor;
    // The first aimed frame takes the target at once. After that, with a snappiness of 0.1, a
    // height of 100 and a target of 200 give 110. A step of 0 leaves the height alone.
    if (!eased_) height_ = target;
    else if (step > 0.0f) height_ = height_ * (1.0f - c.CamLiftupSnappiness) + c.CamLiftupSnappiness * target;

    const float pitch = TouchDevice() ? CameraMovementController::TouchPitch : CameraMovementController::DesktopPitch;
    const glm::vec3 p = ship.transform().position() + CameraMovementController::BehindShip;
    // At a pitch of 60 degrees, whose cosine is 0.5, a height of 100 puts the camera 100 above p
    // and 50 back along z.
    camera.transform().SetPosition({p.x, p.y + height_, p.z - height_ * std::cos(glm::radians(pitch))});
    camera.transform().SetRotation(engine::Transform::Euler({pitch, 0.0f, 0.0f}));
    camera.fieldOfView = CameraMovementController::FieldOfView;
}

// As CameraControllerThirdPerson follows the ship in the chase view.
void ReplayCamera::AimChase(engine::Camera& camera, float step) {
    const PlayerController1& ship = *STATE::pc1().Get();
    // The step scales the fraction turned, so a step of 0 keeps the heading; the first frame takes
    // the ship's angle directly.
    heading_ = eased_ ? CameraControllerThirdPerson::LerpAngle(heading_, ship.angle, step * CameraControllerThirdPerson::Snappiness)
                      : ship.angle;
    CameraControllerThirdPerson::PlaceBehind(camera.transform(), ship.transform(), heading_);
    camera.fieldOfView = CameraControllerThirdPerson::FieldOfView;
}
