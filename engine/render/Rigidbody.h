#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

enum class ForceMode { Force, Impulse, VelocityChange };

// Simple motion integrated in its own Update with the scaled frame time: no collision response.
// Each step: velocity += (forces / mass + gravity) * dt, damped by drag; position += velocity * dt;
// rotation = rotation * Euler(angularVelocity * dt).
class Rigidbody : public Component {
public:
    glm::vec3 velocity{0.0f};         // world units per second
    glm::vec3 angularVelocity{0.0f};  // degrees per second about the local axes, applied z, x, y
    float     mass        = 1.0f;
    float     drag        = 0.0f;     // per second; 0 keeps the velocity
    float     angularDrag = 0.0f;
    bool      useGravity  = false;    // Physics::gravity
    bool      isKinematic = false;    // moved by code only: no integration

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void Step(float dt);  // what Update does with Time::DeltaTime()

    void Update() override;

private:
    glm::vec3 pendingForce_{0.0f};  // Force mode: applied over the next step
};

}  // namespace engine
