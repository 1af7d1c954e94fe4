#pragma once

#include "engine/render/Ray.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class Collider;
class Object;

struct RaycastHit {
    Object*   object   = nullptr;
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit, facing the ray's origin side
    float     distance = 0.0f;
};

// Ray queries over the live colliders.
class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static const glm::vec3 gravity;  // for rigid bodies with useGravity

    // The nearest hit within maxDistance among colliders whose object's layer is in layerMask.
    static bool Raycast(const Ray& ray, float maxDistance, RaycastHit* hit = nullptr, uint32_t layerMask = kAllLayers);
};

}  // namespace engine
