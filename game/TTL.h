#pragma once

#include "engine/core/Component.h"

// Removes its object once it has lived longer than agelimit seconds of game time.
class TTL : public engine::Component {
public:
    static constexpr float kDefaultAgeLimit = 2.0f;

    float agelimit = kDefaultAgeLimit;
    float age() const { return age_; }

    void Start() override;
    void Update() override;

private:
    float age_ = 0.0f;
};
