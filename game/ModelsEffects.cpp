/*
 * Turns a table of explosion recipes, and one star mesh, into prefab builders. A recipe's bursts
 * are converted to particle settings when its builder is made; the lambda that the builder returns
 * only assembles objects from those captured settings. RegisterPrefab is handed a function that
 * makes a builder, not the builder itself, so the conversion happens when that function is called.
 */
#include "game/ModelMeshes.h"
#include "game/ModelParts.h"

#include "engine/core/Object.h"

namespace model_parts {

namespace {

using engine::ParticleShape;

const char* const kStar = "Models/star4_2/star4_2";

// An explosion is a few one-shot bursts played together: a flash, a cloud and fast sparks, and for
// the saucer and the ship a ring on the play plane. Everything dies out within the explosion's 2 s.
struct BurstLook {
    const char* part;
    ParticleShape shape;
    // Used both as the number emitted at time zero and as the particle cap, so the whole burst
    // fits.
    int count;
    // A single number in the table converts to a range, as with the flash's lifetime of 0.25.
    engine::ParticleRange lifetime, speed, size;
    glm::vec4 colorA, colorB;
    // Paired with a start of 1, so the dust's 2.0 grows its particles over their life and the
    // sparks' 0.3 shrinks them.
    float sizeEnd;
};

struct ExplosionLook {
    const char* path;
    std::vector<BurstLook> bursts;
};

const glm::vec4 kWhiteHot{1.0f, 0.95f, 0.85f, 1.0f};

// The longest-lived particles are the player's fireball at up to 1.5 s. Since the bursts start at
// time zero, a new row must keep its longest lifetime below the 2 s limit.
const ExplosionLook kExplosions[] = {
    {"Prefabs/expl_asteroid_compound",
     {{"Flash", ParticleShape::Sphere, 1, 0.25f, 0.0f, 5.0f, {1.0f, 0.85f, 0.6f, 1.0f}, {1.0f, 0.85f, 0.6f, 1.0f}, 1.6f},
      {"Dust", ParticleShape::Sphere, 36, {0.6f, 1.4f}, {1.5f, 6.0f}, {0.6f, 1.5f}, {0.75f, 0.58f, 0.4f, 0.8f}, {0.5f, 0.4f, 0.3f, 0.6f}, 2.0f},
      {"Sparks", ParticleShape::Sphere, 24, {0.3f, 0.8f}, {6.0f, 14.0f}, {0.15f, 0.3f}, {1.0f, 0.75f, 0.3f, 1.0f}, kWhiteHot, 0.3f}}},
    {"Prefabs/expl_rockball_compound",
     {{"Flash", ParticleShape::Sphere, 1, 0.25f, 0.0f, 5.0f, {0.7f, 0.85f, 1.0f, 1.0f}, {0.7f, 0.85f, 1.0f, 1.0f}, 1.6f},
      {"Dust", ParticleShape::Sphere, 36, {0.6f, 1.4f}, {1.5f, 6.0f}, {0.6f, 1.5f}, {0.45f, 0.55f, 0.85f, 0.8f}, {0.3f, 0.4f, 0.7f, 0.6f}, 2.0f},
      {"Sparks", ParticleShape::Sphere, 24, {0.3f, 0.8f}, {6.0f, 14.0f}, {0.15f, 0.3f}, {0.4f, 0.9f, 1.0f, 1.0f}, kWhiteHot, 0.3f}}},
    {"Prefabs/expl_alien_saucer",
     {{"Flash", ParticleShape::Sphere, 1, 0.3f, 0.0f, 7.0f, {1.0f, 1.0f, 0.8f, 1.0f}, {1.0f, 1.0f, 0.8f, 1.0f}, 1.5f},
      {"Ring", ParticleShape::Circle, 60, {0.5f, 0.7f}, {10.0f, 12.0f}, {0.4f, 0.6f}, {0.5f, 1.0f, 0.35f, 1.0f}, {0.9f, 1.0f, 0.4f, 1.0f}, 0.5f},
      {"Sparks", ParticleShape::Sphere, 40, {0.4f, 1.0f}, {4.0f, 12.0f}, {0.2f, 0.4f}, {1.0f, 0.4f, 0.9f, 1.0f}, {1.0f, 0.9f, 0.3f, 1.0f}, 0.3f}}},
    {"Prefabs/expl_player",
     {{"Flash", ParticleShape::Sphere, 1, 0.35f, 0.0f, 10.0f, {1.0f, 0.8f, 0.5f, 1.0f}, {1.0f, 0.8f, 0.5f, 1.0f}, 1.5f},
      {"Fireball", ParticleShape::Sphere, 60, {0.6f, 1.5f}, {2.0f, 7.0f}, {1.0f, 2.5f}, {1.0f, 0.6f, 0.2f, 0.9f}, {1.0f, 0.25f, 0.05f, 0.8f}, 1.8f},
      {"Ring", ParticleShape::Circle, 70, {0.6f, 0.8f}, {13.0f, 15.0f}, {0.5f, 0.7f}, {0.4f, 0.9f, 1.0f, 1.0f}, kWhiteHot, 0.4f},
      {"Sparks", ParticleShape::Sphere, 50, {0.5f, 1.2f}, {8.0f, 20.0f}, {0.15f, 0.3f}, kWhiteHot, {1.0f, 0.8f, 0.3f, 1.0f}, 0.3f}}},
};

constexpr float kBurstSphereRadius = 0.5f;
constexpr float kRingPitch = -90.0f;  // lays the circle emitter flat on the play plane

ParticleLook BurstParticles(const BurstLook& burst) {
    const bool ring = burst.shape == ParticleShape::Circle;
    // A ring emits from the rim only (thickness 0) of a small circle, and its narrow speed range,
    // 10 to 12 for the saucer, keeps the particles together as a band. Spheres emit from their
    // whole volume.
    return {.shape = burst.shape, .radius = ring ? 0.3f : kBurstSphereRadius, .radiusThickness = ring ? 0.0f : 1.0f,
            .bursts = {{0.0f, burst.count}}, .duration = 1.0f, .lifetime = burst.lifetime, .speed = burst.speed,
            .size = burst.size, .color = {burst.colorA, burst.colorB}, .sizeStart = 1.0f, .sizeEnd = burst.sizeEnd,
            .maxParticles = burst.count, .eulerAngles = {ring ? kRingPitch : 0.0f, 0.0f, 0.0f}};
}

Builder ExplosionBuilder(const ExplosionLook& look) {
    std::vector<std::pair<std::string, ParticleLook>> parts;
    for (const BurstLook& b : look.bursts) parts.emplace_back(b.part, BurstParticles(b));
    const std::string name = LeafName(look.path);
    // Captures the finished parts and the name by value, so the builder does not depend on the
    // look it was made from.
    return [=]() {
        engine::Object* explosion = EmptyPart(nullptr, name);
        for (const auto& [part, particles] : parts) ParticlePart(explosion, part, particles);
        return explosion;
    };
}

// A small four-pointed star for the backdrop under the basic view's play plane.
Builder StarBuilder() {
    // Made outside the returned lambda, so the stars built by one builder share a mesh and a
    // material.
    auto mesh = ModelMeshes::Star4();
    auto material = MakeMaterial("star4_2", {.color = {0.85f, 0.9f, 1.0f, 1.0f}, .emission = {0.3f, 0.3f, 0.35f, 0.0f}, .lit = false});
    return [=]() { return MeshPart(nullptr, LeafName(kStar), mesh, material); };
}

}  // namespace

void RegisterEffectModels() {
    for (const ExplosionLook& look : kExplosions) RegisterPrefab(look.path, [look] { return ExplosionBuilder(look); });
    RegisterPrefab(kStar, StarBuilder);
}

}  // namespace model_parts
