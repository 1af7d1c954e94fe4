#pragma once

#include "game/Messages.h"

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {
class Object;
}

// What every powerup does: drifts, spins about z with the game clock, wears a random tilt and
// disappears after 6 to 10 seconds unless the ship collects it first.
class GoodTypeController : public engine::Component, public IYouWereCollected {
public:
    static constexpr float kRadius = 0.6f;
    static constexpr float kMinAge = 6.0f, kMaxAge = 10.0f;
    static constexpr int   kMinRotation = 100, kMaxRotation = 199;  // degrees per second
    static constexpr int   kMinTilt = -30, kMaxTilt = 29;           // degrees
    static constexpr float kModelPitch = -90.0f;                    // stands the model up from the plane

    glm::vec3 velocity{0.0f};
    float RateOfRotation = 0.0f;

    // The main colour of the named part of a model (its renderer's own material).
    static void SetPartColor(engine::Object* model, const char* part, const glm::vec4& color);

protected:
    void BeginLife(engine::Object* model);  // lifetime, spin rate and the model's tilt
    void Drift();                           // one frame of motion
};
