#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace engine {
class Camera;
}

// Rides on the main camera: hangs above the ship at a fixed pitch and rises when the ship is fast. In
// the third-person view the camera draws nothing (BlackedOut) but still defines the visible region of
// the play plane, which the play-plane manager on the same object derives from it every frame.
class CameraMovementController : public engine::Component {
public:
    static constexpr float FieldOfView = 40.0f;
    static constexpr float LandscapeHeightFactor = 0.7f;
    static constexpr float DesktopPitch = 55.0f;  // degrees of the top-down view on a desktop or television
    static constexpr float TouchPitch   = 70.0f;  // and on a touch device
    static constexpr glm::vec3 BehindShip{0.0f, 0.0f, -5.0f};  // the top-down view's offset from the ship

    bool      BlackedOut                  = false;
    float     CamAboveDistance            = 50.0f;
    float     CamLiftupMaximum            = 20.0f;
    float     CamLiftMinSpeedForLift      = 5.0f;
    float     CamLiftSpeedToLiftFactor    = 2.0f;
    float     AccumulatedCamAboveDistance = 0.0f;
    float     CamLiftupSnappiness         = 0.01f;  // per frame, not per second
    glm::vec3 PlayersLastPosition{0.0f};
    glm::vec3 lastPlayerVelocity{0.0f};

    static CameraMovementController* Attach(engine::Camera* camera, bool BlackedOut);

    float     CHF() const;               // camera height factor
    float     CamLookDownAngle() const;  // degrees of pitch
    glm::vec3 extraOffset() const;
    float     TargetHeight() const;      // before the height factor
    float     TargetHeightAt(float shipSpeed) const;

    void Start() override;
    void LateUpdate() override;

private:
    void Place();
};
