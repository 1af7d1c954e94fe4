#pragma once

#include "engine/context/Context.h"
#include "engine/core/Component.h"

#include <glm/vec4.hpp>

// The camera's flashes in progress: the run's (a slot of the current context).
struct CameraFlashes {
    static CameraFlashes& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<CameraFlashes, Member>;

    float DeathFlashAge = 0.0f;
    float DeathIntensity = 0.0f;
    float PhazeFlashAge = 0.0f;
};

// Flashes the main camera's background: red when the ship dies, teal when it phase-jumps. The flash
// state is shared by the whole game; an age of exactly 0 means idle, so a flash starts at a tiny age.
class CameraColorController : public engine::Component {
public:
    static constexpr float     DeathFlashMaxTime = 0.25f;
    static constexpr float     PhazeFlashMaxTime = 0.4f;
    static constexpr glm::vec4 DeathFlashColor{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 PhazeFlashColor{0.1f, 0.5f, 0.5f, 1.0f};
    static constexpr float     FlashStartAge = 0.0001f;

    static constexpr CameraFlashes::Field<&CameraFlashes::DeathFlashAge> DeathFlashAge{};
    static constexpr CameraFlashes::Field<&CameraFlashes::DeathIntensity> DeathIntensity{};
    static constexpr CameraFlashes::Field<&CameraFlashes::PhazeFlashAge> PhazeFlashAge{};

    // Neither restarts a running flash.
    static void DeathFlashStart(float intensity);  // intensity clamped to 0..1
    static void PhazeFlashStart();

    // The background for the current flash ages, after ageing them by dt.
    static glm::vec4 Advance(float dt);

    // With flashes reduced, the background follows the flash softly: at a fifth of its strength and
    // easing towards it over about a third of a second, so no frame brightens or darkens the screen
    // by a tenth of its range.
    static constexpr float ReducedStrength  = 0.2f;
    static constexpr float SoftFadeSeconds  = 0.35f;
    static glm::vec4 Soften(const glm::vec4& shown, const glm::vec4& flash, float dt);

    void Start() override;
    void Update() override;

private:
    glm::vec4 shown_{0.0f, 0.0f, 0.0f, 1.0f};  // the softened background, with flashes reduced
};
