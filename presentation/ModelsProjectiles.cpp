/*
 * Registers two glowing orb prefabs from a table of looks. Registration hands over only a factory
 * holding its own copy of a look; running that factory prepares the core mesh, material and
 * particle settings once. The Builder it returns captures them by value, so each orb it makes is
 * assembled from the same mesh and material.
 */
#include "presentation/ModelParts.h"
#include "game/Shottype1Shimmerer.h"

#include "engine/core/Object.h"
#include "engine/render/Meshes.h"

namespace model_parts {

namespace {

using engine::SimulationSpace;

// Round glowing projectiles: a bright core, a halo that rides along and a short trail.
struct OrbLook {
    const char* path;
    glm::vec4 core, glow;
    float coreSize, haloSize;
    bool shimmer;  // the core's colour wanders
};
const OrbLook kOrbs[] = {
    {"Prefabs/shottype2", {1.0f, 0.95f, 0.65f, 1.0f}, {1.0f, 0.75f, 0.3f, 0.8f}, 0.3f, 1.1f, true},
    {"Prefabs/bombtype1", {1.0f, 0.25f, 0.1f, 1.0f}, {1.0f, 0.15f, 0.05f, 0.9f}, 0.42f, 1.4f, false},
};
constexpr float kHaloLifetime = 3.0f;  // outlives the projectile's two seconds

Builder OrbBuilder(const OrbLook& look) {
    auto core = engine::Meshes::Icosphere(0);
    auto coreMaterial = MakeMaterial("orb_core", {.color = look.core, .lit = false});
    // A single particle in one burst at time zero, which neither fades nor gets replaced, acts as
    // a steady glow.
    const ParticleLook halo{.bursts = {{0.0f, 1}}, .duration = kHaloLifetime, .lifetime = kHaloLifetime,
                            .size = look.haloSize, .color = look.glow, .fadeOut = false, .maxParticles = 1};
    // World space leaves the particles behind as the orb moves. At 40 per second living at most
    // 0.25 s, about 10 exist at once, within the cap of 16.
    const ParticleLook trail{.space = SimulationSpace::World, .radius = 0.05f, .rate = 40.0f, .looping = true,
                             .lifetime = {0.15f, 0.25f}, .size = look.coreSize * 1.2f, .color = look.glow,
                             .sizeStart = 1.0f, .sizeEnd = 0.1f, .maxParticles = 16};
    const std::string name = LeafName(look.path);
    const float coreSize = look.coreSize;
    const bool shimmer = look.shimmer;
    return [=]() {
        engine::Object* orb = EmptyPart(nullptr, name);
        engine::Object* centre = MeshPart(orb, "Core", core, coreMaterial);
        centre->transform().SetLocalScale(glm::vec3(coreSize));
        // Only the core gets the component, so the halo and trail keep their glow colour.
        if (shimmer) centre->AddComponent<Shottype1Shimmerer>();
        ParticlePart(orb, "Halo", halo);
        ParticlePart(orb, "Trail", trail);
        return orb;
    };
}

}  // namespace

void RegisterProjectileModels() {
    for (const OrbLook& look : kOrbs) RegisterPrefab(look.path, [look] { return OrbBuilder(look); });
}

}  // namespace model_parts
