#pragma once

#include "engine/core/Component.h"
#include "engine/render/Ray.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

struct RaycastHit;

// A shape for ray casts, in its object's local space (so the object's scale and rotation apply).
class Collider : public Component {
public:
    glm::vec3 center{0.0f};

    // The nearest crossing of the surface within maxDistance (a ray starting inside hits at 0).
    // Fills hit.point, hit.normal and hit.distance only.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

    static const std::vector<Collider*>& AllColliders();  // the live ones

    void OnEnable() final;
    void OnDisable() final;
};

// A sphere; under non-uniform scale its radius follows the largest axis scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

// A box with edge lengths `size`, oriented with its object.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace engine
