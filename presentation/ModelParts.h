#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/resources/Asset.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Object;
class MeshRenderer;
}

// Building blocks of the procedural models, shared by the Models*.cpp registration files.
namespace model_parts {

using Builder = std::function<engine::Object*()>;

// Registers a template whose builder is made on the first load, so its meshes and materials are
// built once and shared by every instance.
void RegisterPrefab(const std::string& path, std::function<Builder()> makeBuilder);
void RegisterMaterial(const std::string& path, std::function<std::shared_ptr<engine::Material>()> make);

// The name of a template's root object: the last part of its path.
std::string LeafName(const std::string& path);

struct MaterialLook {
    glm::vec4 color{1.0f};
    glm::vec4 emission{0.0f};
    bool lit = true;
    engine::BlendMode blend = engine::BlendMode::Opaque;
    std::shared_ptr<engine::Texture> texture;
};
std::shared_ptr<engine::Material> MakeMaterial(const char* name, const MaterialLook& look);
// Additive glow ("particle-additive"): effects draw twice the tint times the texture and the vertex
// colours, so the tint is made half the colour.
std::shared_ptr<engine::Material> MakeGlowMaterial(const char* name, const glm::vec4& color,
                                                   std::shared_ptr<engine::Texture> texture);

// An object showing a mesh, made a child of parent (a root when parent is null).
engine::Object* MeshPart(engine::Object* parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                         std::shared_ptr<engine::Material> material, const glm::vec3& localPosition = glm::vec3(0.0f));
engine::Object* EmptyPart(engine::Object* parent, const std::string& name, const glm::vec3& localPosition = glm::vec3(0.0f));

struct ParticleLook {
    engine::SimulationSpace space = engine::SimulationSpace::Local;
    engine::ParticleShape   shape = engine::ParticleShape::Sphere;
    float radius = 0.1f;
    float radiusThickness = 1.0f;
    float coneAngle = 25.0f;
    float rate = 0.0f;                 // particles per second
    std::vector<engine::ParticleBurst> bursts;
    bool  looping = false;
    float duration = 1.0f;
    engine::ParticleRange lifetime = 1.0f;
    engine::ParticleRange speed = 0.0f;
    engine::ParticleRange size = 1.0f;
    engine::ParticleColorRange color;
    bool  fadeOut = true;              // alpha falls to 0 over each particle's life
    float sizeStart = 1.0f, sizeEnd = 1.0f;  // multiplied over life; equal values leave the size alone
    int   maxParticles = 100;
    bool  emitting = true;             // emission switched on as made
    glm::vec3 force{0.0f};             // acceleration over each particle's life
    std::shared_ptr<engine::Texture> texture;  // the sprite; none: the engine's soft dot
    glm::vec3 eulerAngles{0.0f};       // of the emitter, degrees
    glm::vec3 localPosition{0.0f};
};
engine::ParticleSystem* ParticlePart(engine::Object* parent, const std::string& name, const ParticleLook& look);
void ApplyParticleLook(engine::ParticleSystem& ps, const ParticleLook& look);

// The registrations by theme.
void RegisterShipModels();
void RegisterRockModels();
void RegisterSaucerModels();
void RegisterProjectileModels();
void RegisterPowerupModels();
void RegisterEffectModels();
void RegisterCampaignModels();  // the warp gate
void RegisterMaterials();

}  // namespace model_parts
