/*
 * Draws a lightning line across a flying shot and widens it as the shot travels. Start reads the
 * velocity of the ShotTypeBasicController on the same object once and derives each point's drift
 * relative to the shot; Update adds up the drifts and places the points around the shot's current
 * position. That controller must have its velocity before Start runs, or the points stay together
 * at the shot.
 */
#include "game/ShotTypeElectroArc.h"

#include "game/ShotTypeBasicController.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

#include <cmath>

namespace {

constexpr float kWidthPulseRate = 10.0f;
constexpr float kWidthBase = 3.0f;    // (sin + 3) x 0.2 pulses between 0.4 and 0.8
constexpr float kWidthScale = 0.2f;

glm::vec3 Turned(const glm::vec3& v, float degrees) { return engine::Transform::Euler({0.0f, degrees, 0.0f}) * v; }

}  // namespace

void ShotTypeElectroArc::Start() {
    GetObject()->AddComponent<engine::SphereCollider>()->radius = ShotTypeBasicController::CollisionRadius;
    stbc = GetObject()->GetComponent<ShotTypeBasicController>();
    // Each arc gets its own copy, because Update writes the texture scale and would otherwise
    // change the loaded material for its other users.
    if (auto material = engine::Resources::Load<engine::Material>(MaterialName))
        lightning1a_mtl = std::make_shared<engine::Material>(*material);
    const glm::vec3 shotVelocity = stbc ? stbc->velocity : glm::vec3(0.0f);
    for (int i = 0; i < PointCount; ++i) {
        relativePositions[static_cast<size_t>(i)] = glm::vec3(0.0f);
        // The points fan out at -7, -2.33, 2.33 and 7 degrees. Subtracting the shot's velocity
        // leaves only the drift: at speed 10 an outer point moves about 1.22 sideways per second.
        const float degrees = (static_cast<float>(i) - 1.5f) / 3.0f * SpreadDegrees;
        relativeVelocities[static_cast<size_t>(i)] = Turned(shotVelocity, degrees) - shotVelocity;
    }
    engine::Object* child = engine::CreateObject("LineRenderer");
    child->SetParent(GetObject(), false);
    child->transform().SetLocalPosition(glm::vec3(0.0f));
    engine::LineRenderer* line = child->AddComponent<engine::LineRenderer>();
    line->useWorldSpace = true;
    line->SetPositionCount(PointCount);
    // Hidden until the first Update has positions for it.
    line->SetEnabled(false);
    LRLightningBolt = line;
}

void ShotTypeElectroArc::Update() {
    engine::LineRenderer* line = LRLightningBolt.Get();
    if (!line) return;
    line->SetEnabled(true);
    const float dt = engine::Time::DeltaTime();
    const glm::vec3 origin = transform().position();
    for (int i = 0; i < PointCount; ++i) {
        const auto k = static_cast<size_t>(i);
        relativePositions[k] += relativeVelocities[k] * dt;
        line->SetPosition(i, origin + relativePositions[k]);
    }
    if (lightning1a_mtl) line->material = lightning1a_mtl;
    const float t = static_cast<float>(engine::Time::TimeSinceStart());
    const float width = (std::sin(kWidthPulseRate * t) + kWidthBase) * kWidthScale;
    line->startWidth = width;
    line->endWidth = width;
    const float span = glm::length(line->GetPosition(PointCount - 1) - line->GetPosition(0));
    // Repeats the texture along the arc as it grows: span 2.4 at width 0.4 gives 6. The width
    // stays at 0.4 or more, so it never divides by zero.
    if (line->material) line->material->textureScale = glm::vec2(span / width, 1.0f);
}

void ShotTypeElectroArc::YouHitATarget() { engine::Destroy(GetObject()); }
