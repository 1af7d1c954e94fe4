#include "campaign/Warpgate.h"
#include "presentation/ModelMeshes.h"
#include "presentation/ModelParts.h"
#include "presentation/ModelTextures.h"
#include "presentation/WarpgateSwirl.h"

#include "engine/core/Object.h"
#include "engine/render/Meshes.h"
#include "engine/resources/Asset.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace model_parts {

namespace {

// The gate reads as a way out by colour: the only cyan-and-white ring on the plane, with a deep blue
// well inside, against the warm rocks and the dark sky.
const glm::vec4 kFrameSteel{0.55f, 0.62f, 0.72f, 1.0f};
const glm::vec4 kFrameDark{0.3f, 0.34f, 0.42f, 1.0f};
const glm::vec4 kGateCyan{0.35f, 0.95f, 1.0f, 1.0f};
const glm::vec4 kGateWhite{0.9f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kWellBlue{0.2f, 0.45f, 1.0f, 1.0f};
const glm::vec4 kFrameGlow{0.08f, 0.14f, 0.18f, 0.0f};

constexpr float kRadius = Warpgate::CircleRadius;
constexpr int   kFrameSegments = 24;
constexpr int   kPylons = 4;
constexpr float kFrameHeight = -0.35f;  // just under the plane, so the ship glides over the rim

glm::mat4 Place(const glm::vec3& at, float yawDegrees, const glm::vec3& size) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::scale(m, size);
}

glm::vec3 OnCircle(float radius, float degrees, float height) {
    const float a = glm::radians(degrees);
    return {radius * std::sin(a), height, radius * std::cos(a)};
}

// The rim of the circle: blocks alternating in two steels, with four pylons pointing inward.
std::shared_ptr<engine::Mesh> GateFrame() {
    auto frame = std::make_shared<engine::Mesh>();
    frame->SetName("WarpgateFrame");
    const auto box = engine::Meshes::Cube();
    const float chord = 2.0f * kRadius * std::sin(glm::pi<float>() / kFrameSegments) + 0.05f;
    for (int i = 0; i < kFrameSegments; ++i) {
        const float a = 360.0f * static_cast<float>(i) / kFrameSegments;
        ModelMeshes::Append(*frame, *box, Place(OnCircle(kRadius + 0.25f, a, kFrameHeight), a, {chord, 0.3f, 0.5f}),
                            i % 2 ? kFrameSteel : kFrameDark);
    }
    for (int p = 0; p < kPylons; ++p) {
        const float a = 360.0f * (static_cast<float>(p) + 0.5f) / kPylons;
        ModelMeshes::Append(*frame, *box, Place(OnCircle(kRadius + 0.6f, a, kFrameHeight), a, {0.8f, 0.7f, 1.4f}), kFrameSteel);
    }
    return frame;
}

// A light on each pylon and a band of small lights along the rim, all unlit so they glow.
std::shared_ptr<engine::Mesh> GateLights() {
    std::vector<glm::vec3> points;
    std::vector<glm::vec4> colors;
    for (int i = 0; i < kFrameSegments; ++i) {
        points.push_back(OnCircle(kRadius - 0.05f, 360.0f * (static_cast<float>(i) + 0.5f) / kFrameSegments, kFrameHeight + 0.12f));
        colors.push_back(i % 2 ? kGateCyan : kGateWhite);
    }
    auto lights = ModelMeshes::Studs(points, 0.28f, colors);
    for (int p = 0; p < kPylons; ++p)
        ModelMeshes::Append(*lights, *ModelMeshes::Bipyramid(4, 0.3f, 0.9f, glm::vec4(1.0f)),
                            Place(OnCircle(kRadius + 0.6f, 360.0f * (static_cast<float>(p) + 0.5f) / kPylons, kFrameHeight + 0.6f), 0.0f,
                                  glm::vec3(1.0f)),
                            kGateCyan);
    lights->SetName("WarpgateLights");
    return lights;
}

// The well: a shallow funnel inside the rim, swirled, drawn additively over the sky below.
std::shared_ptr<engine::Mesh> GateWell() {
    auto well = ModelMeshes::Lathe({{0.0f, -2.2f}, {1.2f, -1.6f}, {2.6f, -0.9f}, {4.0f, -0.5f}, {kRadius, -0.4f}}, 24,
                                   glm::vec4(1.0f), glm::vec4(0.8f, 0.9f, 1.0f, 1.0f));
    // Planar uvs from above, so the swirl texture lies across the funnel.
    well->uvs.clear();
    for (const glm::vec3& p : well->positions) well->uvs.push_back({p.x / (2.0f * kRadius) + 0.5f, p.z / (2.0f * kRadius) + 0.5f});
    well->revision++;
    well->SetName("WarpgateWell");
    return well;
}

ParticleLook RingParticles() {
    return {.space = engine::SimulationSpace::Local, .shape = engine::ParticleShape::Circle, .radius = kRadius,
            .radiusThickness = 0.0f, .rate = 60.0f, .looping = true, .duration = 1.0f, .lifetime = {0.8f, 1.4f},
            .speed = {0.1f, 0.4f}, .size = {0.5f, 0.9f}, .color = {kGateCyan, kGateWhite}, .fadeOut = true,
            .sizeStart = 1.0f, .sizeEnd = 0.3f, .maxParticles = 120, .eulerAngles = {-90.0f, 0.0f, 0.0f}};
}

Builder WarpgateBuilder() {
    auto frame = GateFrame();
    auto lights = GateLights();
    auto well = GateWell();
    auto hull = MakeMaterial("warpgate_frame", {.emission = kFrameGlow});
    auto glow = MakeMaterial("warpgate_lights", {.lit = false});
    auto swirl = MakeGlowMaterial("warpgate_well", kWellBlue, ModelTextures::PlasmaSwirl());
    const ParticleLook ring = RingParticles();
    const std::string name = LeafName(Warpgate::s_TemplateName);
    return [=]() {
        engine::Object* gate = EmptyPart(nullptr, name);
        engine::Object* rim = MeshPart(gate, "Frame", frame, hull);
        MeshPart(rim, "Lights", lights, glow);
        engine::Object* vortex = MeshPart(gate, "Vortex", well, swirl);
        vortex->AddComponent<WarpgateSwirl>()->RateOfSpin = -120.0f;
        engine::ParticleSystem* ps = ParticlePart(gate, "psRing", ring);
        auto* controller = gate->AddComponent<Warpgate>();
        controller->psRing = ps;
        return gate;
    };
}

}  // namespace

// The warp gate: a lit frame of the gate's circle, a turning vortex inside, the particle ring psRing on
// the circle and the gate's Warpgate.
void RegisterCampaignModels() { RegisterPrefab(Warpgate::s_TemplateName, WarpgateBuilder); }

}  // namespace model_parts
