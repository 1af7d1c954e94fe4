/*
 * Turns short descriptions into registered resources and scene objects. Registering stores a
 * closure that does its work when the path is loaded; a prefab's builder then assembles an object
 * tree from parts. MeshPart and ParticlePart both start from EmptyPart, so naming, parenting and
 * placing happen in one spot, and each returns its result for further wiring.
 */
#include "presentation/ModelParts.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"

namespace model_parts {

void RegisterPrefab(const std::string& path, std::function<Builder()> makeBuilder) {
    // Two stages: makeBuilder runs inside the loader, and the Builder it returns is handed to the
    // Prefab uncalled. The capture is by value because the closure outlives this call.
    engine::Resources::Register(path, [makeBuilder]() -> std::shared_ptr<engine::Asset> {
        return std::make_shared<engine::Prefab>(makeBuilder());
    });
}

void RegisterMaterial(const std::string& path, std::function<std::shared_ptr<engine::Material>()> make) {
    engine::Resources::Register(path, [make]() -> std::shared_ptr<engine::Asset> { return make(); });
}

std::string LeafName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // "a/b/ship" gives "ship"; a path without a slash comes back whole, and one ending in a slash
    // gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::shared_ptr<engine::Material> MakeMaterial(const char* name, const MaterialLook& look) {
    auto m = std::make_shared<engine::Material>();
    m->SetName(name);
    m->color = look.color;
    m->emission = look.emission;
    m->lit = look.lit;
    m->blend = look.blend;
    m->mainTexture = look.texture;
    // The model meshes are faceted already (a normal per facet), so per-vertex lighting shows the same
    // facets; per-pixel facet lighting would cost a software rasteriser far more.
    m->flatShaded = false;
    return m;
}

std::shared_ptr<engine::Material> MakeGlowMaterial(const char* name, const glm::vec4& color,
                                                   std::shared_ptr<engine::Texture> texture) {
    auto m = engine::ParticleSystem::DefaultMaterial();
    m->SetName(name);
    // Alpha is halved along with the colour: (1, 0.5, 0, 1) becomes (0.5, 0.25, 0, 0.5).
    m->tintColor = color * 0.5f;  // effects draw twice the tint
    // A null texture keeps the one the default material came with.
    if (texture) m->mainTexture = std::move(texture);
    return m;
}

engine::Object* EmptyPart(engine::Object* parent, const std::string& name, const glm::vec3& localPosition) {
    engine::Object* o = engine::CreateObject(name);
    if (parent) o->SetParent(parent, false);
    // Set after parenting, so the offset counts from the parent.
    o->transform().SetLocalPosition(localPosition);
    return o;
}

engine::Object* MeshPart(engine::Object* parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                         std::shared_ptr<engine::Material> material, const glm::vec3& localPosition) {
    engine::Object* o = EmptyPart(parent, name, localPosition);
    auto* renderer = o->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetSharedMaterial(std::move(material));
    return o;
}

// Leaves look.localPosition and look.eulerAngles unused: they belong to the emitter's object, and
// ParticlePart applies them.
void ApplyParticleLook(engine::ParticleSystem& ps, const ParticleLook& look) {
    ps.simulationSpace = look.space;
    ps.shape = look.shape;
    ps.radius = look.radius;
    ps.radiusThickness = look.radiusThickness;
    ps.coneAngle = look.coneAngle;
    ps.rateOverTime = look.rate;
    ps.bursts = look.bursts;
    ps.looping = look.looping;
    ps.duration = look.duration;
    ps.startLifetime = look.lifetime;
    ps.startSpeed = look.speed;
    ps.startSize = look.size;
    ps.startColor = look.color;
    ps.colorOverLifetime.enabled = look.fadeOut;
    ps.sizeOverLifetime.enabled = look.sizeStart != look.sizeEnd;
    ps.sizeOverLifetime.start = look.sizeStart;
    ps.sizeOverLifetime.end = look.sizeEnd;
    ps.maxParticles = look.maxParticles;
    ps.emissionEnabled = look.emitting;
    ps.forceOverLifetime = look.force;
    // Writes into the material ps already holds, so any other holder of it shows the new sprite
    // too.
    if (look.texture && ps.material) ps.material->mainTexture = look.texture;
}

engine::ParticleSystem* ParticlePart(engine::Object* parent, const std::string& name, const ParticleLook& look) {
    engine::Object* o = EmptyPart(parent, name, look.localPosition);
    o->transform().SetLocalEulerAngles(look.eulerAngles);
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ApplyParticleLook(*ps, look);
    return ps;
}

}  // namespace model_parts
