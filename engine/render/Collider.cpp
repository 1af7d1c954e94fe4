/*
 * Keeps the current context's list of enabled colliders and finds where a ray first meets a sphere
 * or a box. OnEnable and OnDisable maintain the list that AllColliders returns by reference. Both
 * Raycast methods accept hits from 0 to maxDistance and write to hit only once it is certain, so a
 * miss leaves the caller's earlier result intact. The sphere's quadratic assumes a unit-length ray
 * direction.
 */
#include "engine/render/Collider.h"
#include "engine/context/Context.h"

#include "engine/core/Object.h"
#include "engine/render/ComponentList.h"
#include "engine/render/Physics.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

ComponentList<Collider>& Colliders() {
    struct Slot {
        ComponentList<Collider> colliders;
    };
    return Context::Current().Get<Slot>().colliders;
}

float MaxAbs(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

}  // namespace

const std::vector<Collider*>& Collider::AllColliders() { return Colliders().items(); }
void Collider::OnEnable() { Colliders().Add(this); }
void Collider::OnDisable() { Colliders().Remove(this); }

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Transform& t = transform();
    const glm::vec3 c = t.TransformPoint(center);
    const float r = radius * MaxAbs(t.lossyScale());
    const glm::vec3 oc = ray.origin - c;
    const float b = glm::dot(oc, ray.direction);
    // Squared distance to the centre less r squared, so negative inside. From 3 units away,
    // heading straight at a sphere of radius 1: b = -3, q = 8, disc = 1 and d = 2.
    const float q = glm::dot(oc, oc) - r * r;
    if (q > 0.0f && b > 0.0f) return false;  // outside and pointing away
    const float disc = b * b - q;
    if (disc < 0.0f) return false;
    const float d = std::max(0.0f, -b - std::sqrt(disc));
    if (d > maxDistance) return false;
    hit.distance = d;
    hit.point = ray.GetPoint(d);
    const glm::vec3 n = hit.point - c;
    // A ray starting at the centre has no outward direction to normalize.
    hit.normal = glm::dot(n, n) > 1e-12f ? glm::normalize(n) : -ray.direction;
    return true;
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    // Slabs in local space; the local direction keeps world length per unit of t, so t is world distance.
    const Transform& t = transform();
    const glm::mat4 toLocal = t.worldToLocal();
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f)) - center;
    const glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 half = glm::abs(size) * 0.5f;
    float tNear = 0.0f, tFar = maxDistance;
    int nearAxis = -1;
    float nearSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of faces: dividing would blow up, and the ray can hit only if it
        // already runs between them.
        if (std::abs(d[axis]) < 1e-12f) {
            if (std::abs(o[axis]) > half[axis]) return false;
            continue;
        }
        float t0 = (-half[axis] - o[axis]) / d[axis];
        float t1 = (half[axis] - o[axis]) / d[axis];
        float sign = -1.0f;  // entering through the negative face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        // Strictly greater, so a start inside or on the surface leaves nearAxis at -1.
        if (t0 > tNear) {
            tNear = t0;
            nearAxis = axis;
            nearSign = sign;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    hit.distance = tNear;
    hit.point = ray.GetPoint(tNear);
    if (nearAxis < 0) {  // started inside
        hit.normal = -ray.direction;
        return true;
    }
    glm::vec3 localNormal(0.0f);
    localNormal[nearAxis] = nearSign;
    // Normals need the inverse transpose of local-to-world, which is the transpose of toLocal;
    // otherwise non-uniform scale would tilt them.
    hit.normal = glm::normalize(glm::transpose(glm::mat3(toLocal)) * localNormal);
    return true;
}

}  // namespace engine
