#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {
class Material;
}

// The glowing engine of the ship: a swirling texture whose tint runs from a cool idle glow to a hot
// flare with the ship's smoothed thrust, and a size that throbs under thrust.
class EnginePlasmaController : public engine::Component {
public:
    static constexpr float ScaleSnappiness = 0.2f;

    float rate1 = 1.0f, amount1 = 1.0f, rate2 = 1.0f, amount2 = 1.0f;
    float scale = 1.0f;

    static glm::vec4 IdleColor(float t);  // t: the game clock
    static glm::vec4 HotColor(float t);

    void Start() override;
    void Update() override;

private:
    void Swirl(float t, float thrust);
    void Pulse(float t, float thrust);

    std::shared_ptr<engine::Material> material_;  // this renderer's own copy
};
