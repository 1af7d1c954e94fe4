/*
 * Integrates velocity and spin once per step and moves the object's transform by the result.
 * AddForce either queues a force for the next Step or changes the velocity at once, and Step
 * consumes the queue, applies gravity and drag, then moves the transform.
 */
#include "engine/render/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/render/Physics.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

namespace {
// A zero or negative mass counts as 1e-6, which keeps the divisions finite but makes such a body
// react violently to forces.
float SafeMass(float mass) { return std::max(mass, 1e-6f); }
// The factor stays above 0 and at most 1 however long the step, so drag can slow a body but not
// reverse it. Drag 2 with dt 0.5 gives 1 / (1 + 1) = 0.5. Negative drag counts as 0.
float Damping(float drag, float dt) { return 1.0f / (1.0f + std::max(drag, 0.0f) * dt); }
}  // namespace

// Impulse and VelocityChange act immediately and do not depend on the frame time; Force adds up
// over all calls until the next Step.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force:          pendingForce_ += force; break;
    case ForceMode::Impulse:        velocity += force / SafeMass(mass); break;
    case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::Update() { Step(Time::DeltaTime()); }

void Rigidbody::Step(float dt) {
    // Forces queued before a kinematic or zero-length step are discarded, so they don't build up
    // during a pause and burst out afterwards.
    if (isKinematic || dt <= 0.0f) {
        pendingForce_ = glm::vec3(0.0f);
        return;
    }
    velocity += (pendingForce_ / SafeMass(mass) + (useGravity ? Physics::gravity : glm::vec3(0.0f))) * dt;
    pendingForce_ = glm::vec3(0.0f);
    velocity *= Damping(drag, dt);
    angularVelocity *= Damping(angularDrag, dt);
    Transform& t = transform();
    // The move uses the velocity just updated, not the one from the start of the step; swapping
    // the order would change the trajectories.
    t.Translate(velocity * dt);
    if (angularVelocity != glm::vec3(0.0f)) t.Rotate(angularVelocity * dt);
}

}  // namespace engine
