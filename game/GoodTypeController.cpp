/*
 * Supplies the lifetime, tilt, colouring and motion that the concrete powerups call from their own
 * Start and Update; BeginLife has to run before Drift for the spin to have a rate.
 */
#include "game/GoodTypeController.h"

#include "game/TTL.h"

#include "engine/core/Object.h"
#include "engine/random/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Asset.h"
#include "engine/time/Time.h"

namespace {
constexpr float kGlowShare = 0.35f;  // of the colour, added as emission so the part reads on black
}  // namespace

void GoodTypeController::SetPartColor(engine::Object* model, const char* part, const glm::vec4& color) {
    engine::Object* target = model ? model->FindChild(part) : nullptr;
    auto* renderer = target ? target->GetComponent<engine::MeshRenderer>() : nullptr;
    // A missing model, part or renderer all end up here, and the call then changes nothing.
    if (!renderer) return;
    const auto& material = renderer->material();
    material->color = color;
    material->emission = glm::vec4(glm::vec3(color) * kGlowShare, 0.0f);
}

void GoodTypeController::BeginLife(engine::Object* model) {
    GetObject()->AddComponent<TTL>()->agelimit = engine::Random::Real(kMinAge, kMaxAge);
    RateOfRotation = static_cast<float>(engine::Random::Int(kMinRotation, kMaxRotation));
    if (!model) return;
    // The pitch lands between -120 and -61 degrees, the yaw between -30 and 29.
    const float pitch = static_cast<float>(engine::Random::Int(kMinTilt, kMaxTilt)) + kModelPitch;
    const float yaw = static_cast<float>(engine::Random::Int(kMinTilt, kMaxTilt));
    model->transform().SetLocalRotation(engine::Transform::Euler({pitch, yaw, 0.0f}));
}

void GoodTypeController::Drift() {
    engine::Transform& t = transform();
    t.Translate(velocity * engine::Time::DeltaTime());
    // The angle comes from the clock instead of being added up: at rate 100 and clock 2 s it is
    // 200 degrees, whatever the frame rate.
    t.SetRotation(engine::Transform::Euler({0.0f, 0.0f, static_cast<float>(engine::Time::TimeSinceStart()) * RateOfRotation}));
}
