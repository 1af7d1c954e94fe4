/*
 * Animates a glow from the running time and the thrust shared by PlayerController1. Start caches
 * the material and draws random swirl rates and amounts once; Update then sets texture, colour and
 * size from them. Without a material the swirl is skipped, but the size still pulses.
 */
#include "game/EnginePlasmaController.h"

#include "game/PlayerController1.h"

#include "engine/core/Object.h"
#include "engine/random/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Asset.h"
#include "engine/time/Time.h"

#include <cmath>

namespace {
constexpr float kSwirlMin = 1.0f, kSwirlMax = 3.0f;
constexpr float kRestScale = 0.8f;     // where the glow settles without thrust
constexpr float kThrobAmount = 0.4f;   // +- around the rest scale at full thrust
constexpr float kThrobRate = 8.0f;
}  // namespace

glm::vec4 EnginePlasmaController::IdleColor(float t) {
    return {0.0f, std::sin(4.0f * t) * 0.2f + 0.3f, std::sin(3.0f * t) * 0.2f + 0.3f, 0.5f};
}

glm::vec4 EnginePlasmaController::HotColor(float t) {
    // Green swings between 0 and 1 over full red, so the colour runs from red to yellow.
    return {1.0f, std::sin(14.0f * t) * 0.5f + 0.5f, 0.0f, 0.8f};
}

void EnginePlasmaController::Start() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) material_ = renderer->material();
    rate1 = engine::Random::Real(kSwirlMin, kSwirlMax);
    rate2 = engine::Random::Real(kSwirlMin, kSwirlMax);
    amount1 = engine::Random::Real(kSwirlMin, kSwirlMax);
    amount2 = engine::Random::Real(kSwirlMin, kSwirlMax);
    scale = 1.0f;
}

void EnginePlasmaController::Update() {
    const float t = static_cast<float>(engine::Time::TimeSinceStart());
    const float thrust = PlayerController1::AccumulatingThrust;
    Swirl(t, thrust);
    Pulse(t, thrust);
}

void EnginePlasmaController::Swirl(float t, float thrust) {
    if (!material_) return;
    material_->textureOffset = {std::sin(t * rate1) * amount1, std::cos(t * rate1) * amount1};
    material_->textureScale = {std::sin(t * rate2) * amount2, std::cos(t * rate2) * amount2};
    // Linear blend: thrust 0 gives the idle colour, 1 the hot one, 0.5 the midpoint.
    material_->tintColor = IdleColor(t) + (HotColor(t) - IdleColor(t)) * thrust;
}

void EnginePlasmaController::Pulse(float t, float thrust) {
    // At thrust 1 the target swings between 0.4 and 1.2; at 0 it stays at 0.8.
    const float target = std::sin(kThrobRate * t) * kThrobAmount * thrust + kRestScale;
    // Each call closes the share ScaleSnappiness of the gap to the target, so the size eases there
    // from its starting 1.0.
    scale = scale * (1.0f - ScaleSnappiness) + target * ScaleSnappiness;
    transform().SetLocalScale(glm::vec3(scale));
}
