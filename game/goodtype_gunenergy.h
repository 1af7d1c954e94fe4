#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

// Carried by the "Prefabs/goodtype_gunenergy" model: colours its part "Cube" cyan.
class goodtype_gunenergy : public engine::Component {
public:
    static constexpr glm::vec4 kColor{0.0f, 1.0f, 1.0f, 1.0f};

    void Start() override;
};
