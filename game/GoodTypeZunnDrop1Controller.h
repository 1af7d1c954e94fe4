#pragma once

#include "game/GoodTypeController.h"

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

// The drop a shot-down saucer leaves: it flips every 1.5 s between a red shot-level powerup and a
// blue multiplier powerup; what it shows when collected decides the award, as far as both can still
// grow, and bonus points once both are at their maximum.
class GoodTypeZunnDrop1Controller : public GoodTypeController {
public:
    enum OscillatingType : int { UNDEFINED = 0, SHOTLEVEL = 1, MULTIPLIER = 2 };

    static constexpr float oscillatingRate = 1.5f;  // seconds between flips
    static constexpr float kScale = 0.4f;
    static constexpr int   kBonusStep = 1000;
    static constexpr glm::vec4 kStartColor{0.3f, 0.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kShotLevelColor{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kMultiplierColor{0.0f, 0.0f, 1.0f, 1.0f};

    // The kinds differ by more than colour: the multiplier's cube beats in size, the shot level's holds
    // still.
    static constexpr float kBeatHz     = 2.0f;
    static constexpr float kBeatAmount = 0.25f;  // of the cube's size, either way

    OscillatingType oscillatingType = UNDEFINED;
    float oscillatingTimer = 0.0f;
    engine::ObjectRef cube, gasjet;
    engine::Ref<engine::ParticleSystem> psGasJet;

    void SetColor(const glm::vec4& c);
    float CubeSizeFactor() const;  // the cube's size now, as a share of its own
    void OscillateBetweenTypes();

    void YouWereCollected() override;
    void Start() override;
    void Update() override;

private:
    static void Award(OscillatingType type);
    void        Beat();

    glm::vec3 cubeScale_{1.0f};
    float     beatAge_ = 0.0f;
};
