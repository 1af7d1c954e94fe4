#pragma once

#include "game/ShotController.h"

#include "engine/core/Ref.h"

#include <glm/glm.hpp>

class TTL;

// The player's shot: flies straight at a fixed velocity, lives at most two seconds and is removed on a
// hit or once it leaves the player's surroundings. Shots do not wrap.
class ShotTypeBasicController : public ShotController {
public:
    static constexpr float ThirdPersonMaximumShotDistance = 50.0f;
    static constexpr float AgeLimit       = 2.0f;
    static constexpr float CollisionRadius = 0.5f;
    static constexpr float VisibleMargin   = 1.2f;  // basic view: removed this far outside the visible region
    static constexpr const char* TemplateName = "Prefabs/shottype2";

    glm::vec3 velocity{0.0f};
    engine::Ref<TTL> ttl;

    // A new shot, or null when too many are in flight in the basic view; in the third-person view the
    // oldest shot makes way instead.
    static ShotController* Create(const glm::vec3& position, const glm::vec3& velocity);

    float GetTTLAge() const override;
    void  YouHitATarget() override;
    void  Update() override;
};
