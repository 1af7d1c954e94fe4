/*
 * Simulates particles on the CPU and keeps the current context's list of enabled systems. Each
 * Update runs Simulate, which first ages and moves the living particles, then emits new ones from
 * the rate and the bursts, and finally notices when a one-shot system has died out. Rate, bursts
 * and outside callers all go through Emit, which enforces maxParticles and has Spawn fill in each
 * particle. Play and Stop only change the playback state; living particles stay until they expire
 * or Clear is called.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/context/Context.h"

#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "engine/render/ComponentList.h"
#include "engine/render/Textures.h"
#include "engine/resources/Asset.h"
#include "engine/time/Time.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kMaxCyclesPerStep = 4;  // a huge step wraps a looping cycle at most this often

ComponentList<ParticleSystem>& Systems() {
    struct Slot {
        ComponentList<ParticleSystem> systems;
    };
    return Context::Current().Get<Slot>().systems;
}

// A uniform z with a uniform angle covers the sphere evenly; the max keeps rounding from giving
// sqrt a negative value.
glm::vec3 RandomUnitVector() {
    const float z = Random::Real(-1.0f, 1.0f);
    const float phi = Random::Real(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// A point on the unit disc in XY, uniform over its area when thickness is 1, on the rim when 0.
glm::vec2 RandomDiscPoint(float thickness) {
    const float a = Random::Real(0.0f, glm::two_pi<float>());
    // The square root evens out the density over the area: half of the picks land beyond radius
    // 0.707, where half of the disc's area lies.
    const float r = glm::mix(1.0f, std::sqrt(Random::Value()), std::clamp(thickness, 0.0f, 1.0f));
    return {r * std::cos(a), r * std::sin(a)};
}

}  // namespace

// A constant draws nothing from the random generator.
float ParticleRange::Pick() const { return min == max ? min : Random::Real(min, max); }

// One random number blends all four channels, so the result lies on the straight line between the
// two colours.
glm::vec4 ParticleColorRange::Pick() const { return min == max ? min : glm::mix(min, max, Random::Value()); }

std::shared_ptr<Material> ParticleSystem::DefaultMaterial() {
    auto m = std::make_shared<Material>();
    m->SetName("Default-Particle");
    m->shader = "particle-additive";
    m->blend = BlendMode::Additive;
    m->lit = false;
    m->flatShaded = false;
    m->mainTexture = Textures::SoftParticle();
    m->tintColor = glm::vec4(0.5f);
    return m;
}

const std::vector<ParticleSystem*>& ParticleSystem::AllSystems() { return Systems().items(); }

void ParticleSystem::OnCreate() { material = DefaultMaterial(); }
void ParticleSystem::OnEnable() { Systems().Add(this); }
void ParticleSystem::OnDisable() { Systems().Remove(this); }

void ParticleSystem::Start() {
    if (playOnAwake && !controlled_) Play();
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Play() {
    controlled_ = true;
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    rateCarry_ = 0.0f;
}

void ParticleSystem::Stop() {
    controlled_ = true;
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

glm::mat4 ParticleSystem::simulationToWorld() const {
    return simulationSpace == SimulationSpace::World ? glm::mat4(1.0f) : transform().localToWorld();
}

void ParticleSystem::Simulate(float step) {
    if (step <= 0.0f) return;
    Advance(step);
    // Emitting after Advance means new particles are not aged or moved in the step that creates
    // them.
    if (emitting_) RunEmission(step);
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Advance(float step) {
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += step;
        if (p.age >= p.lifetime) {
            // The last particle takes the freed place and i stays put, so the moved particle is
            // advanced in this same pass.
            p = particles_.back();  // order does not matter to additive sprites
            particles_.pop_back();
            continue;
        }
        p.velocity += forceOverLifetime * step;
        p.position += p.velocity * step;
        Evaluate(p);
        ++i;
    }
}

void ParticleSystem::RunEmission(float step) {
    const float cycle = std::max(duration, 1e-3f);
    if (emissionEnabled) {
        // Carries the fraction between steps, or low rates would never emit. At 10 per second and
        // steps of 0.016 s, each adds 0.16; the seventh reaches 1.12, emits one particle and keeps
        // 0.12.
        rateCarry_ += std::max(rateOverTime, 0.0f) * step;
        const int owed = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(owed);
        Emit(owed);
    }
    float from = time_;
    time_ += step;
    // With a 5 s cycle, stepping 0.2 s from 4.9 fires bursts in 4.9..5, wraps to 0.1, then fires
    // those in 0..0.1. The ranges exclude their end, so a burst on a boundary fires once. A burst
    // timed at or past the cycle's end does not fire.
    for (int wraps = 0; time_ >= cycle; ++wraps) {
        EmitBurstsIn(from, cycle);
        // A one-shot system stops emitting here with time_ held at the cycle's end; a looping one
        // that hits the cap drops the leftover time and restarts at 0.
        if (!looping || wraps == kMaxCyclesPerStep) {
            time_ = looping ? 0.0f : cycle;
            emitting_ = looping;
            return;
        }
        time_ -= cycle;
        from = 0.0f;
    }
    EmitBurstsIn(from, time_);
}

void ParticleSystem::EmitBurstsIn(float from, float to) {
    if (!emissionEnabled) return;
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Emit(int count) {
    // Room is negative if maxParticles was lowered below the living count; the check below then
    // emits nothing.
    const int room = std::max(0, maxParticles) - particleCount();
    count = std::min(count, room);
    if (count <= 0) return;
    if (particles_.capacity() < static_cast<size_t>(maxParticles)) particles_.reserve(maxParticles);
    const bool world = simulationSpace == SimulationSpace::World;
    // In world space the emitter's pose is applied once at birth, so later emitter movement leaves
    // the particle alone. Velocity takes only the rotation, so scale moves the spawn point but
    // does not change the speed.
    const glm::mat4 toSimulation = world ? transform().localToWorld() : glm::mat4(1.0f);
    const glm::mat3 turn = world ? glm::mat3_cast(transform().rotation()) : glm::mat3(1.0f);
    for (int i = 0; i < count; ++i) {
        particles_.emplace_back();
        Spawn(particles_.back(), toSimulation, turn);
    }
}

void ParticleSystem::Spawn(Particle& p, const glm::mat4& toSimulation, const glm::mat3& turn) {
    glm::vec3 position, direction;
    ShapeSample(position, direction);
    p.position = glm::vec3(toSimulation * glm::vec4(position, 1.0f));
    p.velocity = turn * direction * startSpeed.Pick();
    p.startColor = startColor.Pick();
    p.startSize = startSize.Pick();
    // The floor keeps the division by lifetime in Evaluate finite.
    p.lifetime = std::max(startLifetime.Pick(), 1e-4f);
    p.age = 0.0f;
    Evaluate(p);
}

void ParticleSystem::ShapeSample(glm::vec3& position, glm::vec3& direction) const {
    switch (shape) {
    case ParticleShape::Sphere: {
        direction = RandomUnitVector();
        // The cube root spreads points evenly through the ball's volume, as the square root does
        // for a disc.
        const float r = glm::mix(1.0f, std::cbrt(Random::Value()), std::clamp(radiusThickness, 0.0f, 1.0f));
        position = direction * (radius * r);
        return;
    }
    case ParticleShape::Circle: {
        const glm::vec2 d = RandomDiscPoint(radiusThickness);
        position = glm::vec3(d * radius, 0.0f);
        const float len = glm::length(d);
        // The exact centre has no outward direction, so +x stands in to avoid dividing by zero.
        direction = len > 1e-6f ? glm::vec3(d / len, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
        return;
    }
    case ParticleShape::Cone: {
        const glm::vec2 d = RandomDiscPoint(radiusThickness);
        position = glm::vec3(d * radius, 0.0f);
        // Particles leave the rim at the full cone angle and the centre straight ahead.
        const glm::vec2 spread = (radius > 0.0f ? d : RandomDiscPoint(1.0f)) * std::tan(glm::radians(coneAngle));
        // At a coneAngle of 25 the rim's sideways part is tan 25 = 0.466 against 1 forward, which
        // is 25 degrees off the axis. With zero radius, spread comes from a separate disc sample,
        // so a point emitter still fills its cone.
        direction = glm::normalize(glm::vec3(spread, 1.0f));
        return;
    }
    }
}

// Works from the start values rather than the current ones, so the ramps do not compound from step
// to step.
void ParticleSystem::Evaluate(Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.color = colorOverLifetime.enabled ? p.startColor * glm::mix(colorOverLifetime.start, colorOverLifetime.end, t)
                                        : p.startColor;
    p.size = sizeOverLifetime.enabled ? p.startSize * glm::mix(sizeOverLifetime.start, sizeOverLifetime.end, t)
                                      : p.startSize;
}

}  // namespace engine
