#pragma once

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>

// Spins its object about its own x axis from a fixed random attitude, at a rate a template may preset
// (0: pick one at random).
class TumbleMe : public engine::Component {
public:
    static constexpr float kMinRandomRate = 20.0f, kMaxRandomRate = 180.0f;  // degrees per second

    float     RateOfSpin = 0.0f;
    glm::quat orientation{1.0f, 0.0f, 0.0f, 0.0f};
    float     SpinBase = 0.0f;  // degrees
    int       SpinSign = 1;

    void Start() override;
    void Update() override;
};
