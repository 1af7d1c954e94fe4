/*
 * Reads and writes emission settings directly on a particle system, testing the pointer first so
 * that callers can pass on a failed component lookup.
 */
#include "game/ParticleSystemExtension.h"

#include "engine/render/ParticleSystem.h"

void ParticleSystemExtension::EnableEmission(engine::ParticleSystem* ps, bool enabled) {
    if (ps) ps->emissionEnabled = enabled;
}

float ParticleSystemExtension::GetEmissionRateOverTime(const engine::ParticleSystem* ps) {
    return ps ? ps->rateOverTime : 0.0f;
}

void ParticleSystemExtension::SetEmissionRateOverTime(engine::ParticleSystem* ps, float rate) {
    if (ps) ps->rateOverTime = rate;
}
