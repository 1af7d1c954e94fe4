/*
 * Flashes the ship's shields by running one countdown: Impact fills it, and Update shows the mesh,
 * derives tint and texture drift, then counts it down by the frame time. Create builds the object
 * from the prefab, or a bare one if none can be made, and links renderer and material; without
 * those the countdown still runs but nothing is drawn.
 */
#include "game/PlayerShieldSparkleController.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace {
const char* const kTemplate = "Prefabs/Shields/PlayerShieldSparkle_prefab";
const char* const kFallbackName = "PlayerShieldSparkle";
constexpr float kFullAlphaTime = 0.5f;  // the flash holds its alpha this long before fading
constexpr float kAlphaGain = 0.6f;
const glm::vec4 kFlashColor{1.0f, 1.0f, 0.0f, 0.0f};
}  // namespace

PlayerShieldSparkleController* PlayerShieldSparkleController::Create() {
    auto prefab = engine::Resources::Load<engine::Prefab>(kTemplate);
    engine::Object* sparkle = prefab ? prefab->Instantiate() : nullptr;
    if (!sparkle) sparkle = engine::CreateObject(kFallbackName);
    auto* controller = sparkle->AddComponent<PlayerShieldSparkleController>();
    if (auto* renderer = sparkle->GetComponentInChildren<engine::MeshRenderer>()) {
        controller->rndrr = renderer;
        controller->mtl = renderer->material();
    }
    return controller;
}

void PlayerShieldSparkleController::Impact(float /*severity*/) { time = MaxTime; }

void PlayerShieldSparkleController::Update() {
    engine::MeshRenderer* renderer = rndrr.Get();
    // Tested before the countdown below, so the mesh is hidden on the first update after time runs
    // out.
    if (time <= 0.0f) {
        if (renderer) renderer->SetEnabled(false);
        return;
    }
    if (renderer) renderer->SetEnabled(true);
    if (mtl) {
        const float t = static_cast<float>(engine::Time::TimeSinceStart());
        glm::vec4 tint = kFlashColor;
        // Alpha stays at 0.5 * 0.6 = 0.3 while more than half a second is left, then falls
        // linearly: 0.15 at 0.25 seconds.
        tint.a = std::min(time, kFullAlphaTime) * kAlphaGain;
        mtl->tintColor = tint;
        mtl->textureOffset = {std::sin(t) * 0.2f, std::cos(1.3f * t) * 0.2f};
        mtl->textureScale = {std::sin(0.5f * t) * 0.2f + 1.0f, std::cos(0.3f * t) * 0.2f + 1.0f};
    }
    time -= engine::Time::DeltaTime();
}
