#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

class Material;

// A start value: a constant, or for each particle a uniform pick from min..max.
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
    ParticleRange() = default;
    ParticleRange(float constant) : min(constant), max(constant) {}  // implicit, for `startSize = 2`
    ParticleRange(float lo, float hi) : min(lo), max(hi) {}
    float Pick() const;
};

// A start colour: a constant, or for each particle a random blend between two colours.
struct ParticleColorRange {
    glm::vec4 min{1.0f};
    glm::vec4 max{1.0f};
    ParticleColorRange() = default;
    ParticleColorRange(const glm::vec4& constant) : min(constant), max(constant) {}  // implicit, as for a ParticleRange
    ParticleColorRange(const glm::vec4& a, const glm::vec4& b) : min(a), max(b) {}
    glm::vec4 Pick() const;
};

struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    glm::vec3 velocity{0.0f};
    glm::vec4 startColor{1.0f};
    glm::vec4 color{1.0f};     // startColor with the colour over lifetime applied
    float     startSize = 1.0f;
    float     size      = 1.0f;  // quad side, world units
    float     age       = 0.0f;
    float     lifetime  = 1.0f;
};

struct ParticleBurst {
    float time  = 0.0f;  // seconds into each cycle
    int   count = 0;
};

// Emitter shapes are built around the emitter's local +z axis:
//   Cone   from a disc of `radius` in the local XY plane, heading along +z, spread out by coneAngle
//   Sphere from a ball of `radius`, heading straight outwards
//   Circle from a disc of `radius` in the local XY plane, heading outwards within it
// Rotate the emitter by x = -90 to turn +z upwards, which lays the Circle in the horizontal XZ plane.
enum class ParticleShape { Cone, Sphere, Circle };
enum class SimulationSpace { Local, World };  // Local: particles move along with the emitter

// A CPU particle simulation stepped with the scaled frame time, so it freezes while the game is
// paused. Its particle storage is reserved once for maxParticles and then reused.
class ParticleSystem : public Component {
public:
    // Playback
    float duration    = 5.0f;  // one emission cycle, seconds
    bool  looping     = true;
    bool  playOnAwake = true;  // Play() before the first Update, unless Play or Stop was called already
    int   maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;

    // Per particle at birth
    ParticleRange      startLifetime = 5.0f;
    ParticleRange      startSpeed    = 5.0f;
    ParticleRange      startSize     = 1.0f;
    ParticleColorRange startColor;

    // Emission
    bool  emissionEnabled = true;
    float rateOverTime    = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;

    // Shape
    ParticleShape shape           = ParticleShape::Cone;
    float         radius          = 1.0f;
    float         radiusThickness = 1.0f;   // 1: the whole volume; 0: only the outer surface or rim
    float         coneAngle       = 25.0f;  // degrees

    // Over lifetime: a constant acceleration in the simulation space, and linear ramps that multiply
    // the start colour and size (off until enabled; the default colour ramp fades alpha to 0).
    glm::vec3 forceOverLifetime{0.0f};
    struct ColorOverLifetime { bool enabled = false; glm::vec4 start{1.0f}; glm::vec4 end{1.0f, 1.0f, 1.0f, 0.0f}; };
    struct SizeOverLifetime  { bool enabled = false; float start = 1.0f; float end = 0.0f; };
    ColorOverLifetime colorOverLifetime;
    SizeOverLifetime  sizeOverLifetime;

    // Drawn as camera-facing quads; each system starts with its own copy of DefaultMaterial().
    std::shared_ptr<Material> material;

    void Play();               // (re)starts the cycle from time 0
    void Stop();               // stops emitting; living particles play out
    void Clear();              // removes every particle at once
    void Emit(int count);      // now, whether playing or not, up to maxParticles
    void Simulate(float step); // what Update does each frame with Time::DeltaTime()

    bool  isPlaying() const { return playing_; }    // from Play until Stop, or a one-shot cycle has ended and died out
    bool  isEmitting() const { return emitting_; }
    bool  IsAlive() const { return emitting_ || !particles_.empty(); }
    int   particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }            // seconds into the current cycle
    const std::vector<Particle>& particles() const { return particles_; }
    glm::mat4 simulationToWorld() const;            // identity in world space, else the emitter's transform

    // Additive ("particle-additive"), the soft round sprite, tint 0.5 so that colours pass unchanged.
    static std::shared_ptr<Material> DefaultMaterial();
    static const std::vector<ParticleSystem*>& AllSystems();  // the live ones

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnEnable() final;
    void OnDisable() final;

private:
    void Advance(float step);
    void RunEmission(float step);
    void EmitBurstsIn(float from, float to);  // bursts with from <= time < to
    void Spawn(Particle& p, const glm::mat4& toSimulation, const glm::mat3& turn);
    void ShapeSample(glm::vec3& position, glm::vec3& direction) const;
    void Evaluate(Particle& p) const;

    std::vector<Particle> particles_;
    float time_        = 0.0f;
    float rateCarry_   = 0.0f;  // fraction of a particle owed by the rate
    bool  playing_     = false;
    bool  emitting_    = false;
    bool  controlled_  = false;  // Play or Stop called: playOnAwake no longer applies
};

}  // namespace engine
