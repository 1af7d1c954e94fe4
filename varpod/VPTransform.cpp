/*
 * Each Apply computes the complete rotation or scale from the Varpod and overwrites the
 * transform's, so changes never accumulate and the object's earlier pose is not restored.
 */
#include "varpod/VPTransform.h"

#include "engine/core/Object.h"

namespace {
bool Has(VPAxis set, VPAxis axis) { return (static_cast<int>(set) & static_cast<int>(axis)) != 0; }
}  // namespace

void VPRotationSetAxis::Apply() {
    if (!varpod) return;
    // With the defaults, an fValue of 0.25 gives 0 + 0.25 * 360 = 90 degrees; the other two angles
    // are set to zero.
    const float angle = BaseValue + varpod->fValue() * Scale;
    glm::vec3 euler(0.0f);
    switch (Axis) {
    case VPAxis::X: euler.x = angle; break;
    case VPAxis::Y: euler.y = angle; break;
    case VPAxis::Z: euler.z = angle; break;
    default: break;  // not a single axis: no rotation
    }
    if (LocalCoordinates) transform().SetLocalEulerAngles(euler);
    else transform().SetEulerAngles(euler);
}

void VPRotationSetQuaternion::Apply() {
    if (!varpod) return;
    glm::quat q = varpod->qValue();
    if (glm::dot(q, q) == 0.0f) q = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);  // no direction to normalise: none
    if (LocalCoordinates) transform().SetLocalRotation(q);
    else transform().SetRotation(q);
}

void VPScaleInvertAxis::Apply() {
    if (!varpod) return;
    // Starting from ones means a false value undoes an earlier flip, and also replaces any other
    // scale the target had.
    glm::vec3 scale(1.0f);
    if (varpod->bValue()) {
        if (Has(AxisToFlip, VPAxis::X)) scale.x = -1.0f;
        if (Has(AxisToFlip, VPAxis::Y)) scale.y = -1.0f;
        if (Has(AxisToFlip, VPAxis::Z)) scale.z = -1.0f;
    }
    for (const engine::ObjectRef& ref : TargetsToControl)
        if (engine::Object* o = ref.Get()) o->transform().SetLocalScale(scale);
}
