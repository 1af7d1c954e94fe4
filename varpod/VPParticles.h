#pragma once

#include "varpod/VPBound.h"

#include <optional>

// The particle system on the member's object, driven by a Varpod.

// Emits iValue particles at once on each notification.
class VPPSEmitCount : public VPBound {
public:
    using VPBound::VPBound;

protected:
    unsigned appliesAt() const override { return OnEvent; }
    void Changed(Varpod& changed) override;
};

// The emission rate over time = fValue x the rate the system had when this member first applied
// (its start); at start and on changes.
class VPPSEmitOverTime : public VPBound {
public:
    using VPBound::VPBound;

protected:
    unsigned appliesAt() const override { return OnStartApply; }
    void Apply() override;

private:
    std::optional<float> baseRate_;
};
