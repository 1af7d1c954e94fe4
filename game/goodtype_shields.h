#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

// Carried by the "Prefabs/goodtype_shields" model: colours its part "Cube" yellow.
class goodtype_shields : public engine::Component {
public:
    static constexpr glm::vec4 kColor{1.0f, 1.0f, 0.0f, 1.0f};

    void Start() override;
};
