/*
 * Feeds a Varpod's value to a particle system, as a burst or as a rate multiplier.
 */
#include "varpod/VPParticles.h"

#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

void VPPSEmitCount::Changed(Varpod& changed) {
    const int count = changed.iValue();
    if (auto* ps = GetComponent<engine::ParticleSystem>(); ps && count > 0) ps->Emit(count);
}

void VPPSEmitOverTime::Apply() {
    auto* ps = GetComponent<engine::ParticleSystem>();
    if (!ps || !varpod) return;
    // Captured once so that changes do not compound: from a base of 10, a value of 0.5 gives 5 and
    // a following 2 gives 20, not 10.
    if (!baseRate_) baseRate_ = ps->rateOverTime;
    ps->rateOverTime = varpod->fValue() * *baseRate_;
}
