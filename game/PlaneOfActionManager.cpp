/*
 * Finds where the camera's view meets the ground plane y = 0 and keeps the four corners of that
 * region, both as seen (v3) and enlarged by a margin (o3). Start and each LateUpdate recompute
 * them from the main camera. Random edge positions and wrapping work on the enlarged corners, the
 * visibility test on the seen ones.
 */
#include "game/PlaneOfActionManager.h"

#include "game/STATE.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

PlaneCorners& PlaneCorners::Get() { return engine::Context::Current().Get<PlaneCorners>(); }


namespace {

// Degrees of the vertical field of view to radians of its half.
constexpr float kHalfFovDegreesToRadians = 1.5707964f / 180.0f;
constexpr float kParallel = 1e-6f;

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

}  // namespace

// The plane is the set of points where dot(point, normal) + distance = 0. With normal (0, 1, 0),
// distance 0, an origin at height 10 and a direction whose y is -0.5, enter = -10 / -0.5 = 20. A
// plane behind the origin returns false but still leaves its negative enter.
bool PlaneOfActionManager::Plane::Raycast(const glm::vec3& origin, const glm::vec3& direction, float& enter) const {
    const float along = glm::dot(direction, normal);
    const float toPlane = -glm::dot(origin, normal) - distance;
    if (std::abs(along) < kParallel) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
}

glm::vec3 PlaneOfActionManager::v3Center() {
    return ((v3UL() + v3UR()) * 0.5f + (v3LL() + v3LR()) * 0.5f) * 0.5f;
}

// Pushes a corner away from the centre of the seen region: 10 units out with 0.1 becomes 11. For
// an o3 corner this comes on top of the margin already in it.
glm::vec3 PlaneOfActionManager::EXTRA(const glm::vec3& corner, float ExtraPercentageOfRoom) {
    if (ExtraPercentageOfRoom > 0.0f) return corner + (corner - v3Center()) * ExtraPercentageOfRoom;
    return corner;
}

// The edge is picked before the point on it, so its length has no influence on the choice.
glm::vec3 PlaneOfActionManager::GenerateRandomEdgePosition(float ExtraPercentageOfRoom) {
    glm::vec3 a, b;
    switch (engine::Random::Int(0, 3)) {
    case 0:  a = o3UL; b = o3UR; break;  // upper
    case 1:  a = o3UR; b = o3LR; break;  // right
    case 2:  a = o3LL; b = o3LR; break;  // lower
    default: a = o3UL; b = o3LL; break;  // left
    }
    a = EXTRA(a, ExtraPercentageOfRoom);
    b = EXTRA(b, ExtraPercentageOfRoom);
    const float t = std::clamp(engine::Random::Real(0.0f, 1.0f), 0.0f, 1.0f);
    return Lerp(a, b, t);
}

bool PlaneOfActionManager::TrapezoidalWrapAround(engine::Object* go, bool DestroyInsteadOfWrap, float ExtraPercentageOfRoom) {
    ENGINE_ASSERT("game", go != nullptr);  // callers pass their own object
    if (!go) return false;
    engine::Transform& t = go->transform();
    glm::vec3 pos = t.position();
    if (pos.y != 0.0f) {
        pos.y = 0.0f;
        t.SetPosition(pos);
    }

    const glm::vec3 ul = EXTRA(o3UL, ExtraPercentageOfRoom), ur = EXTRA(o3UR, ExtraPercentageOfRoom);
    const glm::vec3 ll = EXTRA(o3LL, ExtraPercentageOfRoom), lr = EXTRA(o3LR, ExtraPercentageOfRoom);
    const float top = ul.z, bottom = ll.z;
    // A zero depth would divide by zero in across and left, equal right-hand z values in right.
    const float depth = std::abs(top - bottom);
    // Before any camera has laid out the region there is nothing to wrap across.
    if (!(depth > 0.0f) || lr.z == ur.z) return false;

    bool moved = false;
    // z wraps before x because the side limits and the width depend on z. The shift is one depth
    // at most per call.
    if (pos.z > top)    { pos.z -= depth; moved = true; }
    if (pos.z < bottom) { pos.z += depth; moved = true; }

    // The width is blended between the two edges: 40 at the top and 20 at the bottom give 30
    // halfway up.
    const float across = (pos.z - bottom) / depth;  // 1 at the top, 0 at the bottom
    const float width = std::abs(ul.x - ur.x) * across + std::abs(ll.x - lr.x) * (1.0f - across);

    const float left = ul.x + (ll.x - ul.x) * (pos.z - top) / (bottom - top);
    if (pos.x < left) { pos.x += width; moved = true; }
    const float right = ur.x + (lr.x - ur.x) * (pos.z - ur.z) / (lr.z - ur.z);
    if (pos.x > right) { pos.x -= width; moved = true; }

    if (!moved) return false;
    t.SetPosition(pos);
    if (DestroyInsteadOfWrap) engine::Destroy(go);
    return true;
}

// extraDistance is in world units, not a share of the region, and widens each side; at the slanted
// sides it is measured along x.
bool PlaneOfActionManager::CheckIsVisible(engine::Object* go, float extraDistance) {
    ENGINE_ASSERT("game", go != nullptr);
    if (!go) return false;
    const glm::vec3 pos = go->transform().position();
    if (pos.z > v3UL().z + extraDistance) return false;
    if (pos.z < v3LL().z - extraDistance) return false;
    if (pos.x < v3UL().x + (v3LL().x - v3UL().x) * (pos.z - v3UL().z) / (v3LL().z - v3UL().z) - extraDistance) return false;
    if (pos.x > v3UR().x + (v3LR().x - v3UR().x) * (pos.z - v3UR().z) / (v3LR().z - v3UR().z) + extraDistance) return false;
    return true;
}

void PlaneOfActionManager::CastToPlane(const glm::vec2& viewport, glm::vec3& hitpoint) const {
    const engine::Camera* cam = engine::Camera::Main();
    if (!cam) return;  // no main camera yet (the scene is still being built): the hit point stays as given
    // The ray goes through the middle column, so both corners of a row get the same depth.
    const engine::Ray ray = cam->ViewportPointToRay({0.5f, viewport.y, 0.0f});
    float distance = 0.0f;
    p.Raycast(ray.origin, ray.direction, distance);  // used as it comes: the camera set-up keeps it in front
    // Turns the slant length along the ray into depth along the view axis; at viewport y 0 or 1
    // the ray leans half the field of view away from it.
    const float depth = distance * std::cos(cam->fieldOfView * kHalfFovDegreesToRadians);
    hitpoint = cam->ViewportToWorldPoint({viewport.x, viewport.y, depth});
    hitpoint.y = 0.0f;
}

void PlaneOfActionManager::ComputeCorners() {
    CastToPlane({0.0f, 1.0f}, v3UL);
    CastToPlane({1.0f, 1.0f}, v3UR);
    CastToPlane({0.0f, 0.0f}, v3LL);
    CastToPlane({1.0f, 0.0f}, v3LR);
    const float margin = STATE::WorldSizePercentageAboveViewport();
    // EXTRA measures from the centre of all four v3 corners, so these must be complete first.
    o3UL = EXTRA(v3UL, margin);
    o3UR = EXTRA(v3UR, margin);
    o3LL = EXTRA(v3LL, margin);
    o3LR = EXTRA(v3LR, margin);
}

void PlaneOfActionManager::Start() {
    // The plane must be set before the corners are cast onto it.
    p = Plane{};
    ComputeCorners();
}

void PlaneOfActionManager::LateUpdate() { ComputeCorners(); }

