/*
 * Works out a short-lived background colour for two kinds of flash and gives it to the camera on
 * the same object. The static start functions arm an age in the context's CameraFlashes; Update
 * ages it through Advance and, with flashes reduced, smooths the result through Soften. Advance
 * changes the shared ages, so a second call in a frame would make the flashes run faster. In the
 * third-person view Update returns first and the ages stand still.
 */
#include "presentation/CameraColorController.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "settings/Accessibility.h"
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
        // Fades in a straight line: at 0.125 s of 0.25 s, full intensity has dropped to half.
        DeathFlashAge += dt;
        if (DeathFlashAge < DeathFlashMaxTime)
            return DeathFlashColor * DeathIntensity() * (1.0f - DeathFlashAge / DeathFlashMaxTime);
        // Idle again; a waiting phase flash begins to age in this same call.
        DeathFlashAge = 0.0f;
    }
    if (PhazeFlashAge != 0.0f) {
        // Rises and falls evenly: half strength at 0.1 s, full at 0.2 s, half at 0.3 s, gone at
        // 0.4 s.
        PhazeFlashAge += dt;
        if (PhazeFlashAge < PhazeFlashMaxTime)
            return PhazeFlashColor * 2.0f * (0.5f - std::fabs(0.5f - PhazeFlashAge / PhazeFlashMaxTime));
        PhazeFlashAge = 0.0f;
    }
    return kBlack;
}

void CameraColorController::Start() {
    // The ages belong to the context, not to this component, so a flash left over from an earlier
    // one is cleared here.
    DeathFlashAge = 0.0f;
    PhazeFlashAge = 0.0f;
}

void CameraColorController::Update() {
    if (SETTINGS::IsThirdPersonCameraMode()) return;
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) return;  // put on an object without a camera: nothing to tint
    const float     dt    = engine::Time::DeltaTime();
    const glm::vec4 flash = Advance(dt);
    shown_                = Accessibility::ReduceFlashes() ? Soften(shown_, flash, dt) : flash;
    camera->backgroundColor = shown_;
}

glm::vec4 CameraColorController::Soften(const glm::vec4& shown, const glm::vec4& flash, float dt) {
    const glm::vec4 target = kBlack + (flash - kBlack) * ReducedStrength;
    // The exponential makes the easing independent of the frame rate: two steps of dt / 2 close as
    // much of the gap as one of dt.
    const float     follow = 1.0f - std::exp(-dt / SoftFadeSeconds);
    glm::vec4       next   = shown + (target - shown) * follow;
    // A fading flash loses alpha along with its colour; the background stays opaque.
    next.a                 = 1.0f;
    return next;
}

