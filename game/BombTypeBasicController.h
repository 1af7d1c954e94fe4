#pragma once

#include "game/Messages.h"

#include "engine/core/Component.h"

#include <glm/glm.hpp>

// A saucer's bomb: flies straight, neither wraps nor leaves at the border; its TTL ends it.
class BombTypeBasicController : public engine::Component, public IYouHitATarget {
public:
    static constexpr float kRadius = 0.5f;
    static constexpr float kLifetime = 2.0f;

    glm::vec3 velocity{0.0f};

    void YouHitATarget() override;
    void Start() override;
    void Update() override;
};
