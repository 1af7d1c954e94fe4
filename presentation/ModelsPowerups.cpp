#include "presentation/ModelMeshes.h"
#include "presentation/ModelParts.h"
#include "game/goodtype_gunenergy.h"
#include "game/goodtype_shields.h"

#include "engine/core/Object.h"
#include "engine/render/Meshes.h"
#include "engine/resources/Asset.h"

#include <glm/gtc/matrix_transform.hpp>

namespace model_parts {

namespace {

using engine::ParticleShape;
using engine::SimulationSpace;

const char* const kDrop = "Prefabs/goodtype_zunndrop1";
const char* const kGunenergy = "Prefabs/goodtype_gunenergy";
const char* const kShields = "Prefabs/goodtype_shields";

// The powerups' cubes are coloured at run time (their controllers or model components); around each
// sits a bright frame along its edges, so it reads as a charged crate whatever its colour.
std::shared_ptr<engine::Mesh> EdgeFrame() {
    constexpr float kHalf = 0.56f, kBar = 0.14f;  // a little outside the unit cube, bars this thick
    const auto bar = engine::Meshes::Cube();
    auto frame = std::make_shared<engine::Mesh>();
    frame->SetName("EdgeFrame");
    for (int axis = 0; axis < 3; ++axis)
        for (int corner = 0; corner < 4; ++corner) {
            glm::vec3 at(0.0f), size(kBar);
            at[(axis + 1) % 3] = (corner & 1) ? kHalf : -kHalf;
            at[(axis + 2) % 3] = (corner & 2) ? kHalf : -kHalf;
            size[axis] = 2.0f * kHalf + kBar;
            ModelMeshes::Append(*frame, *bar, glm::scale(glm::translate(glm::mat4(1.0f), at), size), glm::vec4(1.0f));
        }
    return frame;
}

struct PowerupParts {
    std::shared_ptr<engine::Mesh> cube = engine::Meshes::Cube();
    std::shared_ptr<engine::Material> cubeMaterial = MakeMaterial("powerup_cube", {.emission = {0.1f, 0.1f, 0.1f, 0.0f}});
    std::shared_ptr<engine::Mesh> frame = EdgeFrame();
    std::shared_ptr<engine::Material> frameMaterial = MakeMaterial("powerup_frame", {.color = {0.92f, 0.95f, 1.0f, 1.0f}, .lit = false});
};

engine::Object* FramedCube(const PowerupParts& parts, const std::string& name, float edge) {
    engine::Object* root = EmptyPart(nullptr, name);
    MeshPart(root, "Cube", parts.cube, parts.cubeMaterial)->transform().SetLocalScale(glm::vec3(edge));
    MeshPart(root, "Frame", parts.frame, parts.frameMaterial)->transform().SetLocalScale(glm::vec3(edge));
    return root;
}

Builder DropBuilder() {
    const PowerupParts parts;
    // The jet streams out of the cube's face; the drop's tilt stands it up toward the camera.
    const ParticleLook gasjet{.space = SimulationSpace::World, .shape = ParticleShape::Cone, .radius = 0.15f,
                              .coneAngle = 20.0f, .rate = 30.0f, .looping = true, .lifetime = {0.5f, 0.8f},
                              .speed = {2.0f, 3.0f}, .size = {0.3f, 0.5f}, .sizeStart = 1.0f, .sizeEnd = 0.3f,
                              .maxParticles = 40, .localPosition = {0.0f, 0.0f, 1.3f}};
    return [=]() {
        engine::Object* drop = FramedCube(parts, LeafName(kDrop), 2.4f);
        ParticlePart(drop, "Gasjet", gasjet);
        return drop;
    };
}

template <class Colouring>
Builder EnergyBuilder(const char* path) {
    const PowerupParts parts;
    return [=]() {
        // Scaled by the amount it carries (a tenth to a half), so it is made large.
        engine::Object* good = FramedCube(parts, LeafName(path), 2.6f);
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
