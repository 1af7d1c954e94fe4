#include "game/EnginePlasmaController.h"
#include "presentation/ModelMeshes.h"
#include "presentation/ModelParts.h"
#include "presentation/ModelTextures.h"
#include "game/TTL.h"

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"

#include <glm/gtc/matrix_transform.hpp>

namespace model_parts {

namespace {

using engine::ParticleShape;
using engine::SimulationSpace;

const char* const kShip = "Prefabs/PlayerShip2_bg17";
const char* const kSmokeTrail = "Prefabs/PlayerSmokeTrail_prefab";
const char* const kSpawn = "Prefabs/ps_spawn1";
const char* const kPhazeOut = "Prefabs/ps_phaze_out";
const char* const kMotionStarfield = "Prefabs/PlayerControllerMotionStarfield_prefab";
const char* const kShieldSparkle = "Prefabs/Shields/PlayerShieldSparkle_prefab";

constexpr float kSpawnLifetime = 2.5f;  // the arrival burst removes itself after this
constexpr float kPhazeOutLifetime = 1.5f;

// The gun's spark anchors: two prongs either side of the nose, aft and fore ends.
struct Anchor {
    const char* name;
    glm::vec3 at;
};
const Anchor kSparkAnchors[] = {
    {"1a", {-0.2f, 0.2f, 0.45f}}, {"1f", {-0.08f, 0.13f, 1.0f}},
    {"2a", {0.2f, 0.2f, 0.45f}},  {"2f", {0.08f, 0.13f, 1.0f}},
};

const glm::vec3 kNoseLamp{0.0f, 0.08f, 1.2f};
const glm::vec3 kWakeSize{1.1f, 1.0f, 2.2f};  // across, (flat), along
const glm::vec4 kWakeColor{0.5f, 0.8f, 1.0f, 0.9f};

std::shared_ptr<engine::Mesh> Stretched(std::shared_ptr<engine::Mesh> shape, const glm::vec3& scale) {
    auto m = std::make_shared<engine::Mesh>();
    m->SetName(shape->name());
    ModelMeshes::Append(*m, *shape, glm::scale(glm::mat4(1.0f), scale), glm::vec4(1.0f));
    return m;
}

// Seen from above at play size the ship is some 50 pixels long, so its heading is painted on as well
// as shaped: a bright nose with a lamp at its tip, a gold canopy forward of the middle, and behind the
// cool engine glow a fading wake that points the other way.
Builder ShipBuilder() {
    auto hull = ModelMeshes::ArrowheadHull();
    auto hullMaterial = MakeMaterial("ship_hull", {.emission = {0.02f, 0.03f, 0.06f, 0.0f}});
    auto canopy = Stretched(ModelMeshes::Bipyramid(6, 0.14f, 0.18f, glm::vec4(1.0f)), {1.0f, 1.0f, 2.6f});
    auto canopyMaterial = MakeMaterial("ship_canopy", {.color = {1.0f, 0.74f, 0.16f, 1.0f}, .lit = false});
    // Wing-tip lights (red to port, green to starboard), the nose lamp and the gun's emitters, in one
    // unlit mesh.
    auto lights = ModelMeshes::Studs({{-1.15f, -0.04f, -0.86f}, {1.15f, -0.04f, -0.86f}}, 0.12f,
                                     {{1.0f, 0.2f, 0.15f, 1.0f}, {0.2f, 1.0f, 0.35f, 1.0f}});
    ModelMeshes::Append(*lights, *ModelMeshes::Studs({kNoseLamp}, 0.1f, {}), glm::mat4(1.0f), {1.0f, 0.97f, 0.85f, 1.0f});
    std::vector<glm::vec3> emitters;
    for (const Anchor& a : kSparkAnchors) emitters.push_back(a.at);
    ModelMeshes::Append(*lights, *ModelMeshes::Studs(emitters, 0.06f, {}), glm::mat4(1.0f), {0.6f, 0.85f, 1.0f, 1.0f});
    auto lightsMaterial = MakeMaterial("ship_lights", {.lit = false});
    auto plasma = Stretched(engine::Meshes::Icosphere(1), {0.42f, 0.3f, 0.75f});
    auto plasmaMaterial = MakeGlowMaterial("ship_engine_plasma", glm::vec4(1.0f), ModelTextures::PlasmaSwirl());
    plasmaMaterial->tintColor = EnginePlasmaController::IdleColor(0.0f);
    // The wake lies flat behind the engine, its head on the glow; as the engine's child it throbs with it.
    auto wake = std::make_shared<engine::Mesh>();
    const glm::mat4 flat = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    ModelMeshes::Append(*wake, *engine::Meshes::Quad(), glm::scale(glm::mat4(1.0f), kWakeSize) * flat, glm::vec4(1.0f));
    auto wakeMaterial = MakeGlowMaterial("ship_wake", kWakeColor, ModelTextures::Plume());

    ParticleLook exhaust{.space = SimulationSpace::World, .shape = ParticleShape::Cone, .radius = 0.08f,
                         .coneAngle = 8.0f, .rate = 70.0f, .looping = true, .lifetime = {0.25f, 0.45f},
                         .speed = {5.0f, 8.0f}, .size = {0.35f, 0.6f},
                         .color = {{1.0f, 0.65f, 0.25f, 1.0f}, {1.0f, 0.3f, 0.08f, 1.0f}},
                         .sizeStart = 1.0f, .sizeEnd = 0.2f, .maxParticles = 60, .emitting = false,
                         .eulerAngles = {0.0f, 180.0f, 0.0f}, .localPosition = {0.0f, 0.07f, -0.74f}};

    return [=]() {
        engine::Object* ship = MeshPart(nullptr, LeafName(kShip), hull, hullMaterial);
        MeshPart(ship, "Canopy", canopy, canopyMaterial, {0.0f, 0.25f, 0.22f});
        MeshPart(ship, "Lights", lights, lightsMaterial);
        engine::Object* engine = MeshPart(ship, "Engine", plasma, plasmaMaterial, {0.0f, 0.07f, -0.78f});
        engine->AddComponent<EnginePlasmaController>();
        MeshPart(engine, "Wake", wake, wakeMaterial, {0.0f, -0.02f, -kWakeSize.z * 0.42f});
        ParticlePart(ship, "Exhaust", exhaust);
        engine::Object* sparks = EmptyPart(ship, "sparks");
        for (const Anchor& a : kSparkAnchors) EmptyPart(sparks, a.name, a.at);
        return ship;
    };
}

Builder SmokeTrailBuilder() {
    const ParticleLook smoke{.space = SimulationSpace::World, .shape = ParticleShape::Cone, .radius = 0.2f,
                             .coneAngle = 15.0f, .rate = 40.0f, .looping = true, .lifetime = {1.0f, 1.6f},
                             .speed = {0.3f, 0.8f}, .size = {0.5f, 0.8f},
                             .color = {{0.32f, 0.34f, 0.4f, 0.6f}, {0.22f, 0.24f, 0.3f, 0.5f}},
                             .sizeStart = 0.6f, .sizeEnd = 2.2f, .maxParticles = 80,
                             .texture = ModelTextures::Puff(29u), .eulerAngles = {0.0f, 180.0f, 0.0f}};
    return [=]() {
        engine::Object* trail = EmptyPart(nullptr, LeafName(kSmokeTrail));
        ApplyParticleLook(*trail->AddComponent<engine::ParticleSystem>(), smoke);
        trail->transform().SetLocalEulerAngles(smoke.eulerAngles);
        return trail;
    };
}

// Sparks that fall inward onto the arrival point, then a flash as the ship appears.
Builder SpawnBuilder() {
    const ParticleLook converge{.radius = 5.0f, .radiusThickness = 0.0f, .bursts = {{0.0f, 70}, {0.2f, 50}},
                                .duration = 0.5f, .lifetime = 0.6f, .speed = -8.0f, .size = {0.3f, 0.7f},
                                .color = {{0.4f, 0.9f, 1.0f, 1.0f}, {0.9f, 1.0f, 1.0f, 1.0f}},
                                .sizeStart = 1.0f, .sizeEnd = 0.3f, .maxParticles = 120};
    const ParticleLook implode{.bursts = {{0.0f, 1}}, .duration = 1.0f, .lifetime = 0.5f, .size = 11.0f,
                               .color = glm::vec4(0.4f, 0.85f, 1.0f, 0.9f), .sizeStart = 1.0f, .sizeEnd = 0.1f,
                               .maxParticles = 1, .texture = ModelTextures::Ring()};
    const ParticleLook flash{.bursts = {{0.5f, 1}}, .duration = 1.0f, .lifetime = 0.4f, .size = 6.0f,
                             .color = glm::vec4(0.7f, 0.95f, 1.0f, 1.0f), .sizeStart = 0.4f, .sizeEnd = 1.2f,
                             .maxParticles = 1, .texture = ModelTextures::Flare()};
    return [=]() {
        engine::Object* spawn = EmptyPart(nullptr, LeafName(kSpawn));
        ParticlePart(spawn, "Converge", converge);
        ParticlePart(spawn, "Implode", implode);
        ParticlePart(spawn, "Flash", flash);
        spawn->AddComponent<TTL>()->agelimit = kSpawnLifetime;
        return spawn;
    };
}

// The jump out of a phase: a teal flash, a ring thrown wide and sparks scattering from the empty place.
Builder PhazeOutBuilder() {
    const glm::vec4 teal{0.35f, 1.0f, 0.9f, 1.0f};
    const ParticleLook flash{.bursts = {{0.0f, 1}}, .lifetime = 0.3f, .size = 5.0f, .color = teal, .sizeStart = 0.6f,
                             .sizeEnd = 1.4f, .maxParticles = 1, .texture = ModelTextures::Flare()};
    const ParticleLook ring{.bursts = {{0.0f, 1}}, .lifetime = 0.5f, .size = 1.5f, .color = teal * 0.9f, .sizeStart = 1.0f,
                            .sizeEnd = 5.0f, .maxParticles = 1, .texture = ModelTextures::Ring()};
    const ParticleLook sparks{.radius = 0.6f, .bursts = {{0.0f, 40}}, .lifetime = {0.4f, 0.9f}, .speed = {4.0f, 10.0f},
                              .size = {0.15f, 0.35f}, .color = {teal, glm::vec4(0.9f, 1.0f, 1.0f, 1.0f)},
                              .sizeStart = 1.0f, .sizeEnd = 0.2f, .maxParticles = 40};
    return [=]() {
        engine::Object* burst = EmptyPart(nullptr, LeafName(kPhazeOut));
        ParticlePart(burst, "Flash", flash);
        ParticlePart(burst, "Ring", ring);
        ParticlePart(burst, "Sparks", sparks);
        burst->AddComponent<TTL>()->agelimit = kPhazeOutLifetime;
        return burst;
    };
}

// Specks hanging in space around the ship, so that its motion shows in the chase view.
Builder MotionStarfieldBuilder() {
    // Born in a shell around the ship, clear of the chase camera 11 units behind it, so none passes
    // right before the lens as a blur.
    const ParticleLook specks{.space = SimulationSpace::World, .radius = 30.0f, .radiusThickness = 0.55f, .rate = 90.0f,
                              .looping = true, .lifetime = {2.5f, 4.0f}, .size = {0.1f, 0.2f},
                              .color = {{0.7f, 0.8f, 1.0f, 0.9f}, {1.0f, 1.0f, 1.0f, 0.9f}}, .maxParticles = 400};
    return [=]() {
        engine::Object* field = EmptyPart(nullptr, LeafName(kMotionStarfield));
        ApplyParticleLook(*field->AddComponent<engine::ParticleSystem>(), specks);
        return field;
    };
}

Builder ShieldSparkleBuilder() {
    auto bubble = engine::Meshes::Icosphere(2);
    auto material = MakeGlowMaterial("PlayerShieldSparkle_mtl", glm::vec4(1.0f), ModelTextures::Honeycomb());
    material->tintColor = {1.0f, 1.0f, 0.0f, 0.0f};
    return [=]() {
        engine::Object* sparkle = MeshPart(nullptr, LeafName(kShieldSparkle), bubble, material);
        sparkle->transform().SetLocalScale(glm::vec3(3.0f));
        sparkle->GetComponent<engine::MeshRenderer>()->SetEnabled(false);  // shown only while flashing
        return sparkle;
    };
}

}  // namespace

void RegisterShipModels() {
    RegisterPrefab(kShip, ShipBuilder);
    RegisterPrefab(kSmokeTrail, SmokeTrailBuilder);
    RegisterPrefab(kSpawn, SpawnBuilder);
    RegisterPrefab(kPhazeOut, PhazeOutBuilder);
    RegisterPrefab(kMotionStarfield, MotionStarfieldBuilder);
    RegisterPrefab(kShieldSparkle, ShieldSparkleBuilder);
}

}  // namespace model_parts
