#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

// A directional light shining along its object's forward. The renderer uses the first live one.
class Light : public Component {
public:
    glm::vec4 color{1.0f};
    float     intensity = 1.0f;

    glm::vec3 direction() const;  // where the light travels, unit length

    static Light* First();  // the first live light in enabling order; null when there is none
    static const std::vector<Light*>& AllLights();

    void OnEnable() final;
    void OnDisable() final;
};

}  // namespace engine
