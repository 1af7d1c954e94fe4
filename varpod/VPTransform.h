#pragma once

#include "engine/core/Ref.h"
#include "varpod/VPBound.h"

#include <vector>

// Rotation and scale set from a Varpod, at start and on every change.

// A bit set of axes: X = 1, Y = 2, Z = 4.
enum class VPAxis { NONE = 0, X = 1, Y = 2, XY = 3, Z = 4, XZ = 5, YZ = 6, XYZ = 7 };

// angle = BaseValue + fValue * Scale degrees about the single axis X, Y or Z (any other Axis gives
// no rotation), as the object's local rotation or its world rotation.
class VPRotationSetAxis : public VPBound {
public:
    using VPBound::VPBound;
    bool   LocalCoordinates = false;
    VPAxis Axis      = VPAxis::Z;
    float  BaseValue = 0.0f;
    float  Scale     = 360.0f;

protected:
    unsigned appliesAt() const override { return OnStartApply; }
    void Apply() override;
};

// rotation = qValue, local or world.
class VPRotationSetQuaternion : public VPBound {
public:
    using VPBound::VPBound;
    bool LocalCoordinates = false;

protected:
    unsigned appliesAt() const override { return OnStartApply; }
    void Apply() override;
};

// Each target's local scale is (1, 1, 1), with the axes of AxisToFlip negated while true.
class VPScaleInvertAxis : public VPBound {
public:
    using VPBound::VPBound;
    std::vector<engine::ObjectRef> TargetsToControl;
    VPAxis AxisToFlip = VPAxis::NONE;

protected:
    unsigned appliesAt() const override { return OnStartApply; }
    void Apply() override;
};
