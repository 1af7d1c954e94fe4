/*
 * Finds the nearest collider along a ray by trying the live colliders in turn, each only as far as
 * the best hit so far.
 */
#include "engine/render/Physics.h"

#include "engine/core/Object.h"
#include "engine/render/Collider.h"

namespace engine {

const glm::vec3 Physics::gravity{0.0f, -9.81f, 0.0f};

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit* hit, uint32_t layerMask) {
    RaycastHit best, candidate;
    bool found = false;
    for (Collider* c : Collider::AllColliders()) {
        const int layer = c->GetObject()->layer();
        // The range test comes first because shifting by a negative count or by 32 is undefined.
        if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
        const float limit = found ? best.distance : maxDistance;
        if (!c->Raycast(ray, limit, candidate)) continue;
        if (found && candidate.distance >= best.distance) continue;
        best = candidate;
        best.collider = c;
        best.object = c->GetObject();
        found = true;
    }
    if (found && hit) *hit = best;
    return found;
}

}  // namespace engine
