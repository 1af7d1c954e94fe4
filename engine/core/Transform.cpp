/*
 * Computes world placement from local values by recursing up the parent chain; nothing is cached,
 * so the cost grows with depth. The world setters go the other way: they undo the parent's
 * placement and store only local values. Euler angles are converted to quaternions on the way in
 * and derived from them on the way out, so angles read back may differ from those set.
 */
#include "engine/core/Transform.h"

#include "engine/core/Object.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative angle plus 360 rounds to exactly 360 in float, which would leave the range
    // [0, 360). An ordinary -90 becomes 270.
    return d >= 360.0f ? 0.0f : d;
}
}  // namespace

glm::quat Transform::Euler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(q);  // m[column][row]
    // Column 2 is the turned z axis: (sin y cos x, -sin x, cos y cos x). Its horizontal length is
    // therefore |cos x|, which keeps the pitch within -90 to 90 before wrapping; looking straight
    // up comes out as 270.
    const float cx = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    const float x = std::atan2(-m[2][1], cx);  // steadier than asin near straight up or down
    float y, z;
    if (cx > 1e-4f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: fold the roll into the heading
        // Here heading and roll turn about the same vertical line, so only their combination can
        // be recovered. With z taken as 0, column 0 is (cos y, 0, -sin y), which yields y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

const Transform* Transform::parentTransform() const {
    Object* parent = owner_ ? owner_->parent() : nullptr;
    return parent ? &parent->transform() : nullptr;
}

glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = Euler(degrees); }

glm::mat4 Transform::localToWorld() const {
    // Matrices apply right to left: scale, then rotation, then translation. Another order would
    // scale or turn the offset from the parent too.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* p = parentTransform();
    return p ? p->localToWorld() * m : m;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const {
    const Transform* p = parentTransform();
    return p ? glm::vec3(p->localToWorld() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat Transform::rotation() const {
    const Transform* p = parentTransform();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

// Multiplies axis by axis and ignores rotation, so it is only approximate below a turned parent
// with uneven scale.
glm::vec3 Transform::lossyScale() const {
    const Transform* p = parentTransform();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parentTransform();
    // With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
    localPosition_ = p ? glm::vec3(p->worldToLocal() * glm::vec4(world, 1.0f)) : world;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = parentTransform();
    // World rotation is parent * local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up.
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Euler(degrees)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const   { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const      { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::Rotate(const glm::vec3& localEulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    localRotation_ = glm::normalize(localRotation_ * Euler(localEulerDegrees));
}

}  // namespace engine
