#include "presentation/CameraColorController.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "settings/SETTINGS.h"

#include <algorithm>
#include <cmath>

CameraFlashes& CameraFlashes::Get() { return engine::Context::Current().Get<CameraFlashes>(); }


namespace {
constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
}

void CameraColorController::DeathFlashStart(float intensity) {
    if (DeathFlashAge != 0.0f) return;
    DeathFlashAge  = FlashStartAge;
    DeathIntensity = std::clamp(intensity, 0.0f, 1.0f);
}

void CameraColorController::PhazeFlashStart() {
    if (PhazeFlashAge == 0.0f) PhazeFlashAge = FlashStartAge;
}

glm::vec4 CameraColorController::Advance(float dt) {
    // The death flash goes first; a phase flash waits, unaged, until it is over.
    if (DeathFlashAge != 0.0f) {
        DeathFlashAge += dt;
        if (DeathFlashAge < DeathFlashMaxTime)
            return DeathFlashColor * DeathIntensity() * (1.0f - DeathFlashAge / DeathFlashMaxTime);
        DeathFlashAge = 0.0f;
    }
    if (PhazeFlashAge != 0.0f) {
        PhazeFlashAge += dt;
        if (PhazeFlashAge < PhazeFlashMaxTime)
            return PhazeFlashColor * 2.0f * (0.5f - std::fabs(0.5f - PhazeFlashAge / PhazeFlashMaxTime));
        PhazeFlashAge = 0.0f;
    }
    return kBlack;
}

void CameraColorController::Start() {
    DeathFlashAge = 0.0f;
    PhazeFlashAge = 0.0f;
}

void CameraColorController::Update() {
    if (SETTINGS::IsThirdPersonCameraMode()) return;
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    camera->backgroundColor = Advance(engine::Time::DeltaTime());
}

