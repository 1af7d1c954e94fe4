#include "presentation/ModelsScenery.h"

#include "presentation/ModelMeshes.h"
#include "presentation/ModelParts.h"
#include "presentation/ModelTextures.h"
#include "presentation/basestar1_animator.h"
#include "presentation/bg16_Controller.h"
#include "presentation/rocketage1.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Meshes.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace model_parts {

namespace {

const char* const kBeacon = "Prefabs/bg16";
const char* const kStation = "Prefabs/basestar1";
const char* const kRocket = "Prefabs/rocketage1";
const char* const kDistantScenery = "Prefabs/DistantScenery";

// One palette for all three: cool steel with cyan and amber lights, so they belong to one fleet and
// stand out from the warm rocks and the green and crimson saucers.
const glm::vec4 kSteelLight{0.66f, 0.7f, 0.78f, 1.0f};
const glm::vec4 kSteelDark{0.38f, 0.42f, 0.5f, 1.0f};
const glm::vec4 kPanelBlue{0.18f, 0.28f, 0.62f, 1.0f};
const glm::vec4 kCyanLight{0.4f, 0.95f, 1.0f, 1.0f};
const glm::vec4 kAmberLight{1.0f, 0.65f, 0.2f, 1.0f};
const glm::vec4 kRedLight{1.0f, 0.25f, 0.2f, 1.0f};
// The chase view lights the scene from straight above, so walls facing the camera would be left to
// the ambient light; the hulls glow a little of their own to stay readable on black.
const glm::vec4 kHullGlow{0.1f, 0.12f, 0.16f, 0.0f};

// Where each piece stands in the distant scenery, seen from the middle of the play plane: heading
// (degrees, 0 along +z), distance and height, its size, how far its top leans toward the middle and
// how far it rolls sideways (degrees).
struct Placement {
    const char* path;
    float heading, distance, height, scale, lean, roll;
};
const Placement kPlacements[] = {
    {kStation, 20.0f, 420.0f, -45.0f, 5.0f, 25.0f, 0.0f},
    {kBeacon, 145.0f, 380.0f, -50.0f, 8.0f, 15.0f, 0.0f},
    {kRocket, 255.0f, 340.0f, -30.0f, 4.5f, 10.0f, -70.0f},  // cruising across the view
};

glm::mat4 Place(const glm::vec3& at, float yawDegrees, const glm::vec3& size, float pitchDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
    m = glm::rotate(m, glm::radians(pitchDegrees), glm::vec3(1.0f, 0.0f, 0.0f));
    return glm::scale(m, size);
}

glm::vec3 OnCircle(float radius, float degrees, float height) {
    const float a = glm::radians(degrees);
    return {radius * std::sin(a), height, radius * std::cos(a)};
}

std::shared_ptr<engine::Mesh> Named(std::shared_ptr<engine::Mesh> mesh, const char* name) {
    mesh->SetName(name);
    return mesh;
}

// Runs u from the lowest point to the highest and wraps v once around the vertical axis, per facet so
// that no facet straddles the seam.
void AddCylinderUvs(engine::Mesh& mesh) {
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    for (const glm::vec3& p : mesh.positions) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    const float span = std::max(high - low, 1e-6f);
    mesh.uvs.assign(mesh.positions.size(), glm::vec2(0.0f));
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        glm::vec3 centre(0.0f);
        for (int k = 0; k < 3; ++k) centre += mesh.positions[mesh.indices[i + k]] / 3.0f;
        const float middle = std::atan2(centre.x, centre.z);
        for (int k = 0; k < 3; ++k) {
            const glm::vec3& p = mesh.positions[mesh.indices[i + k]];
            float a = (std::abs(p.x) + std::abs(p.z) < 1e-6f) ? middle : std::atan2(p.x, p.z);
            if (a - middle > glm::pi<float>()) a -= glm::two_pi<float>();
            if (middle - a > glm::pi<float>()) a += glm::two_pi<float>();
            mesh.uvs[mesh.indices[i + k]] = {(p.y - low) / span, a / glm::two_pi<float>()};
        }
    }
    mesh.revision++;
}

// --- the station -------------------------------------------------------------------------------

constexpr int   kRingSegments = 12;
constexpr float kRingRadius = 5.0f;
constexpr float kRingHeight = 1.1f;  // of each ring above and below the middle
constexpr int   kSpokes = 3;

// A ring of boxy modules on spokes; every third module is a taller habitat pod.
std::shared_ptr<engine::Mesh> StationRing() {
    auto ring = Named(std::make_shared<engine::Mesh>(), "StationRing");
    const auto box = engine::Meshes::Cube();
    const float chord = 2.0f * kRingRadius * std::sin(glm::pi<float>() / kRingSegments) + 0.15f;
    for (int i = 0; i < kRingSegments; ++i) {
        const float a = 360.0f * static_cast<float>(i) / kRingSegments;
        const bool pod = i % 3 == 0;
        const glm::vec3 size = pod ? glm::vec3(chord * 0.8f, 1.1f, 1.3f) : glm::vec3(chord, 0.55f, 0.9f);
        ModelMeshes::Append(*ring, *box, Place(OnCircle(kRingRadius, a, 0.0f), a, size), i % 2 ? kSteelLight : kSteelDark);
    }
    for (int s = 0; s < kSpokes; ++s) {
        const float a = 360.0f * (static_cast<float>(s) + 0.5f) / kSpokes;
        ModelMeshes::Append(*ring, *box, Place(OnCircle(2.9f, a, 0.0f), a, {0.3f, 0.25f, 3.4f}), kSteelDark);
    }
    return ring;
}

// Window lights on the outer face of every module, cyan on the pods and amber between.
std::shared_ptr<engine::Mesh> StationRingLights() {
    auto lights = Named(std::make_shared<engine::Mesh>(), "StationRingLights");
    const auto box = engine::Meshes::Cube();
    for (int i = 0; i < kRingSegments; ++i) {
        const bool pod = i % 3 == 0;
        const float a = 360.0f * static_cast<float>(i) / kRingSegments;
        const glm::vec3 at = OnCircle(kRingRadius + (pod ? 0.66f : 0.46f), a, 0.0f);
        ModelMeshes::Append(*lights, *box, Place(at, a, {0.55f, 0.22f, 0.1f}), pod ? kCyanLight : kAmberLight);
    }
    return lights;
}

// The spindle the rings turn on, with a mast on top.
std::shared_ptr<engine::Mesh> StationCore() {
    auto core = Named(ModelMeshes::Lathe({{0.0f, -3.4f}, {0.55f, -3.0f}, {1.1f, -1.8f}, {1.35f, -0.4f}, {1.35f, 0.4f},
                                          {1.1f, 1.8f}, {0.55f, 3.0f}, {0.0f, 3.3f}},
                                         8, kSteelLight, kSteelDark),
                      "StationCore");
    ModelMeshes::Append(*core, *ModelMeshes::Bipyramid(4, 0.18f, 2.4f, glm::vec4(1.0f)),
                        Place({0.0f, 4.2f, 0.0f}, 0.0f, glm::vec3(1.0f)), kSteelLight);
    return core;
}

Builder StationBuilder() {
    auto core = StationCore();
    auto ring = StationRing();
    auto lights = StationRingLights();
    auto hull = MakeMaterial("basestar1_hull", {.emission = kHullGlow});
    auto glow = MakeMaterial("basestar1_lights", {.lit = false});
    return [=]() {
        engine::Object* station = MeshPart(nullptr, LeafName(kStation), core, hull);
        // Both rings show one mesh, so the renderer draws them together.
        for (const auto& [name, height] : {std::pair{basestar1_animator::s_UpperName, kRingHeight},
                                           std::pair{basestar1_animator::s_LowerName, -kRingHeight}}) {
            engine::Object* r = MeshPart(station, name, ring, hull, {0.0f, height, 0.0f});
            MeshPart(r, "Lights", lights, glow);
        }
        station->AddComponent<basestar1_animator>();
        return station;
    };
}

// --- the beacon --------------------------------------------------------------------------------

constexpr float kMastTop = 1.7f;
constexpr float kBoomHalf = 2.2f;

// The turning head: a faceted dish with a boom across it.
std::shared_ptr<engine::Mesh> BeaconHead() {
    auto head = Named(ModelMeshes::Lathe({{0.0f, 0.0f}, {0.35f, 0.05f}, {1.1f, 0.45f}, {0.2f, 0.55f}, {0.0f, 0.55f}}, 8,
                                         kSteelLight, kSteelDark),
                      "BeaconHead");
    const auto box = engine::Meshes::Cube();
    ModelMeshes::Append(*head, *box, Place({0.0f, 0.3f, 0.0f}, 0.0f, {2.0f * kBoomHalf, 0.16f, 0.16f}), kSteelDark);
    ModelMeshes::Append(*head, *ModelMeshes::Bipyramid(4, 0.12f, 1.6f, glm::vec4(1.0f)),
                        Place({0.0f, 1.0f, 0.0f}, 0.0f, glm::vec3(1.0f)), kSteelLight);
    return head;
}

std::shared_ptr<engine::Mesh> BeaconLamps() {
    return Named(ModelMeshes::Studs({{-kBoomHalf, 0.3f, 0.0f}, {kBoomHalf, 0.3f, 0.0f}, {0.0f, 1.85f, 0.0f}}, 0.38f,
                                    {kRedLight, kCyanLight, glm::vec4(1.0f)}),
                 "BeaconLamps");
}

// A barrel with two long solar wings, tilted toward -z (where the model is seen from) to catch the
// light, and an aerial below.
std::shared_ptr<engine::Mesh> BeaconMast() {
    auto mast = Named(ModelMeshes::Lathe({{0.0f, -2.3f}, {0.7f, -2.0f}, {0.95f, -1.1f}, {0.95f, 0.9f}, {0.6f, 1.5f},
                                          {0.0f, kMastTop}},
                                         8, kSteelLight, kSteelDark),
                      "BeaconMast");
    const auto box = engine::Meshes::Cube();
    for (float side : {-1.0f, 1.0f}) {
        ModelMeshes::Append(*mast, *box, Place({side * 1.4f, -0.2f, 0.0f}, 0.0f, {1.2f, 0.16f, 0.16f}), kSteelDark);
        for (int panel = 0; panel < 2; ++panel)
            ModelMeshes::Append(*mast, *box, Place({side * (2.8f + 1.9f * panel), -0.2f, 0.0f}, 0.0f, {1.8f, 0.06f, 1.5f}, -35.0f),
                                kPanelBlue);
    }
    ModelMeshes::Append(*mast, *ModelMeshes::Bipyramid(4, 0.1f, 2.0f, glm::vec4(1.0f)),
                        Place({0.0f, -3.0f, 0.0f}, 0.0f, glm::vec3(1.0f)), kSteelLight);
    return mast;
}

Builder BeaconBuilder() {
    auto head = BeaconHead();
    auto lamps = BeaconLamps();
    auto mast = BeaconMast();
    auto hull = MakeMaterial("bg16_hull", {.emission = kHullGlow});
    auto glow = MakeMaterial("bg16_lamps", {.lit = false});
    return [=]() {
        engine::Object* beacon = EmptyPart(nullptr, LeafName(kBeacon));
        // The head comes first: the controller turns the first child.
        engine::Object* turning = MeshPart(beacon, "Head", head, hull, {0.0f, kMastTop, 0.0f});
        MeshPart(turning, "Lamps", lamps, glow);
        MeshPart(beacon, "Mast", mast, hull);
        beacon->AddComponent<bg16_Controller>();
        return beacon;
    };
}

// --- the rocket --------------------------------------------------------------------------------

constexpr int kRocketSegments = 10;
constexpr int kFins = 3;

std::shared_ptr<engine::Mesh> RocketBody() {
    auto body = Named(ModelMeshes::Lathe({{0.0f, -2.9f}, {0.42f, -2.9f}, {0.3f, -2.5f}, {0.62f, -2.3f}, {0.78f, -1.2f},
                                          {0.82f, 0.5f}, {0.7f, 1.6f}, {0.45f, 2.5f}, {0.18f, 3.0f}, {0.0f, 3.25f}},
                                         kRocketSegments, glm::vec4(1.0f), glm::vec4(1.0f)),
                      "RocketBody");
    AddCylinderUvs(*body);  // the bands ring the hull and run along it as the texture scrolls
    return body;
}

// Three swept fins at the tail.
std::shared_ptr<engine::Mesh> RocketFins() {
    auto fins = Named(std::make_shared<engine::Mesh>(), "RocketFins");
    const auto box = engine::Meshes::Cube();
    for (int i = 0; i < kFins; ++i) {
        const float a = 360.0f * static_cast<float>(i) / kFins;
        ModelMeshes::Append(*fins, *box, Place(OnCircle(1.1f, a, -1.9f), a, {0.1f, 1.5f, 0.9f}, -30.0f), glm::vec4(1.0f));
    }
    return fins;
}

Builder RocketBuilder() {
    auto body = RocketBody();
    auto fins = RocketFins();
    auto bodyMaterial = engine::Resources::Load<engine::Material>(rocketage1::s_BodyMaterial);
    auto finsMaterial = engine::Resources::Load<engine::Material>(rocketage1::s_FinsMaterial);
    auto flame = Named(engine::Meshes::Icosphere(1), "RocketFlame");
    auto flameMaterial = MakeGlowMaterial("rocketage1_flame", {1.0f, 0.55f, 0.2f, 1.0f}, ModelTextures::PlasmaSwirl());
    return [=]() {
        engine::Object* rocket = EmptyPart(nullptr, LeafName(kRocket));
        engine::Object* geometry = EmptyPart(rocket, rocketage1::s_GeometryName);
        MeshPart(geometry, rocketage1::s_BodyName, body, bodyMaterial);
        MeshPart(geometry, rocketage1::s_FinsName, fins, finsMaterial);
        engine::Object* exhaust = MeshPart(geometry, "flame", flame, flameMaterial, {0.0f, -3.5f, 0.0f});
        exhaust->transform().SetLocalScale({0.55f, 1.4f, 0.55f});
        rocket->AddComponent<rocketage1>();
        return rocket;
    };
}

// --- the distant scenery -----------------------------------------------------------------------

Builder DistantSceneryBuilder() {
    return [] {
        engine::Object* scenery = EmptyPart(nullptr, LeafName(kDistantScenery));
        for (const Placement& p : kPlacements) {
            const auto prefab = engine::Resources::Load<engine::Prefab>(p.path);
            engine::Object* piece = prefab ? prefab->Instantiate() : nullptr;
            if (!piece) continue;
            piece->SetParent(scenery, false);
            piece->transform().SetLocalPosition(OnCircle(p.distance, p.heading, p.height));
            // Leaning toward the middle shows the tops, where the light falls.
            piece->transform().SetLocalRotation(engine::Transform::Euler({-p.lean, p.heading, p.roll}));
            piece->transform().SetLocalScale(glm::vec3(p.scale));
        }
        return scenery;
    };
}

}  // namespace

void RegisterSceneryModels() {
    RegisterPrefab(kBeacon, BeaconBuilder);
    RegisterPrefab(kStation, StationBuilder);
    RegisterPrefab(kRocket, RocketBuilder);
    RegisterPrefab(kDistantScenery, DistantSceneryBuilder);
}

}  // namespace model_parts

engine::Object* AddDistantScenery() {
    const auto prefab = engine::Resources::Load<engine::Prefab>(model_parts::kDistantScenery);
    return prefab ? prefab->Instantiate() : nullptr;
}
