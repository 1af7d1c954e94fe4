#pragma once

namespace engine {
class ParticleSystem;
}

// Emission switches for particle systems; a null system is ignored (and reads a rate of 0).
class ParticleSystemExtension {
public:
    static void  EnableEmission(engine::ParticleSystem* ps, bool enabled);
    static float GetEmissionRateOverTime(const engine::ParticleSystem* ps);
    static void  SetEmissionRateOverTime(engine::ParticleSystem* ps, float rate);
};
