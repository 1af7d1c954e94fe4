#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;

// Position, rotation and scale of a scene object relative to its parent. World values are derived
// through the parent chain on request, so moving a parent moves its children with no bookkeeping.
// Axes: x right, y up, z forward. Euler angles are degrees applied z, then x, then y.
class Transform {
public:
    explicit Transform(Object* owner) : owner_(owner) {}

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const    { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    void SetLocalRotation(const glm::quat& r) { localRotation_ = glm::normalize(r); }
    void SetLocalScale(const glm::vec3& s)    { localScale_ = s; }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;  // +z of this object in world space
    glm::vec3 right() const;    // +x
    glm::vec3 up() const;       // +y

    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const glm::vec3& localEulerDegrees);

    Object* object() const { return owner_; }

    static glm::quat Euler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& q);  // degrees in [0, 360)

private:
    const Transform* parentTransform() const;

    Object*   owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace engine
