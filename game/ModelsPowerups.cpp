#include "game/ModelMeshes.h"
#include "game/ModelParts.h"
#include "game/goodtype_gunenergy.h"
#include "game/goodtype_shields.h"

#include "engine/core/Object.h"
#include "engine/render/Meshes.h"

namespace model_parts {

namespace {

using engine::ParticleShape;
using engine::SimulationSpace;

const char* const kDrop = "Prefabs/goodtype_zunndrop1";
const char* const kGunenergy = "Prefabs/goodtype_gunenergy";
const char* const kShields = "Prefabs/goodtype_shields";

// The powerups' cubes are coloured at run time (their controllers or model components); they start
// white, with a bright core inside so that they read as charged.
struct PowerupParts {
    std::shared_ptr<engine::Mesh> cube = engine::Meshes::Cube();
    std::shared_ptr<engine::Material> cubeMaterial = MakeMaterial("powerup_cube", {.emission = {0.1f, 0.1f, 0.1f, 0.0f}});
    std::shared_ptr<engine::Mesh> core = ModelMeshes::Bipyramid(4, 0.5f, 1.2f, glm::vec4(1.0f));
    std::shared_ptr<engine::Material> coreMaterial = MakeMaterial("powerup_core", {.lit = false});
};

engine::Object* CubeWithCore(const PowerupParts& parts, const std::string& name, float edge) {
    engine::Object* root = EmptyPart(nullptr, name);
    MeshPart(root, "Cube", parts.cube, parts.cubeMaterial)->transform().SetLocalScale(glm::vec3(edge));
    MeshPart(root, "Core", parts.core, parts.coreMaterial)->transform().SetLocalScale(glm::vec3(edge * 0.8f));
    return root;
}

Builder DropBuilder() {
    const PowerupParts parts;
    // The jet streams out of the cube's face; the drop's tilt stands it up toward the camera.
    const ParticleLook gasjet{.space = SimulationSpace::World, .shape = ParticleShape::Cone, .radius = 0.15f,
                              .coneAngle = 20.0f, .rate = 30.0f, .looping = true, .lifetime = {0.5f, 0.8f},
                              .speed = {2.0f, 3.0f}, .size = {0.3f, 0.5f}, .sizeStart = 1.0f, .sizeEnd = 0.3f,
                              .maxParticles = 40, .localPosition = {0.0f, 0.0f, 0.9f}};
    return [=]() {
        engine::Object* drop = CubeWithCore(parts, LeafName(kDrop), 1.8f);
        ParticlePart(drop, "Gasjet", gasjet);
        return drop;
    };
}

template <class Colouring>
Builder EnergyBuilder(const char* path) {
    const PowerupParts parts;
    return [=]() {
        // Scaled by the amount it carries (a tenth to a half), so it is made large.
        engine::Object* good = CubeWithCore(parts, LeafName(path), 2.6f);
        good->AddComponent<Colouring>();
        return good;
    };
}

}  // namespace

void RegisterPowerupModels() {
    RegisterPrefab(kDrop, DropBuilder);
    RegisterPrefab(kGunenergy, [] { return EnergyBuilder<goodtype_gunenergy>(kGunenergy); });
    RegisterPrefab(kShields, [] { return EnergyBuilder<goodtype_shields>(kShields); });
}

}  // namespace model_parts
