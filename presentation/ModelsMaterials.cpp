#include "presentation/ModelMeshes.h"
#include "presentation/ModelParts.h"
#include "presentation/ModelTextures.h"
#include "presentation/CameraControllerThirdPerson.h"

#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"

#include <string>

namespace model_parts {

namespace {

struct LightningLook {
    const char* path;
    uint32_t    seed;
    glm::vec4   color;
};

// 1a: the fully charged gun with a full store (hot gold); 1b: ordinary sparks (electric blue).
const LightningLook kLightning[] = {
    {"Textures/lightning/lightning1a_mtl", 11u, {1.0f, 0.9f, 0.5f, 1.0f}},
    {"Textures/lightning/lightning1b_mtl", 23u, {0.55f, 0.8f, 1.0f, 1.0f}},
};

// Four backdrops for the chase view, each its own palette and star density. A sky is a plain clear
// colour (free to draw) and a dome of star quads and cloud triangles that the chase camera keeps
// around itself; see ModelMeshes::SkyLook for why.
const ModelMeshes::SkyLook kSkies[] = {
    // deep blue and cyan
    {.seed = 101u, .stars = 1000, .starTint = {0.85f, 0.92f, 1.0f}, .base = {0.004f, 0.008f, 0.026f},
     .cloudA = {0.07f, 0.15f, 0.5f}, .cloudB = {0.02f, 0.32f, 0.4f}, .knots = {0.3f, 0.4f, 0.6f}, .coverage = 0.36f,
     .cloudScale = 2.0f},
    // violet and rose, a crowded milky band
    {.seed = 202u, .stars = 1400, .starTint = {1.0f, 0.92f, 1.0f}, .band = {0.35f, 1.0f, 0.2f}, .bandShare = 0.4f,
     .base = {0.012f, 0.003f, 0.02f}, .cloudA = {0.3f, 0.07f, 0.37f}, .cloudB = {0.4f, 0.08f, 0.18f},
     .knots = {0.5f, 0.25f, 0.45f}, .coverage = 0.32f, .cloudScale = 1.8f},
    // sparse stars over green and teal wisps
    {.seed = 303u, .stars = 500, .starTint = {0.9f, 1.0f, 0.95f}, .base = {0.0f, 0.01f, 0.009f},
     .cloudA = {0.05f, 0.38f, 0.26f}, .cloudB = {0.22f, 0.4f, 0.08f}, .knots = {0.35f, 0.55f, 0.35f}, .coverage = 0.32f,
     .cloudScale = 2.4f},
    // ember and gold dust along a wide band
    {.seed = 404u, .stars = 1100, .starTint = {1.0f, 0.93f, 0.82f}, .band = {1.0f, 0.45f, -0.3f}, .bandShare = 0.5f,
     .base = {0.016f, 0.006f, 0.002f}, .cloudA = {0.3f, 0.09f, 0.02f}, .cloudB = {0.27f, 0.17f, 0.04f},
     .knots = {0.5f, 0.28f, 0.08f}, .coverage = 0.36f, .cloudScale = 1.6f},
};

std::shared_ptr<engine::Material> Lightning(const LightningLook& look) {
    auto m = engine::LineRenderer::DefaultMaterial();
    m->SetName(LeafName(look.path));
    m->mainTexture = ModelTextures::LightningBolt(look.seed);
    m->tintColor = look.color * 0.5f;  // lines draw twice the tint
    return m;
}

std::string SkyPath(int index) { return CameraControllerThirdPerson::s_SkyboxPrefix + std::to_string(index); }

// The material is only the clear colour: the renderer draws a sky of one colour without faces as a clear.
std::shared_ptr<engine::Material> Sky(int index) {
    const ModelMeshes::SkyLook& look = kSkies[index];
    auto m = std::make_shared<engine::Material>();
    m->SetName(LeafName(SkyPath(index)));
    m->shader = "skybox";
    m->lit = false;
    m->skyTopColor = glm::vec4(look.base, 1.0f);
    m->skyBottomColor = glm::vec4(look.base, 1.0f);
    return m;
}

Builder SkyDomeBuilder(int index) {
    const ModelMeshes::SkyLook& look = kSkies[index];
    auto clouds = ModelMeshes::SkyClouds(look);
    auto stars = ModelMeshes::SkyStars(look);
    auto material = MakeMaterial("sky_dome", {.lit = false});
    const std::string name = LeafName(SkyPath(index) + CameraControllerThirdPerson::s_SkyDomeSuffix);
    return [=]() {
        engine::Object* dome = EmptyPart(nullptr, name);
        MeshPart(dome, "Clouds", clouds, material);
        MeshPart(dome, "Stars", stars, material);
        return dome;
    };
}

}  // namespace

void RegisterMaterials() {
    for (const LightningLook& look : kLightning) RegisterMaterial(look.path, [look] { return Lightning(look); });
    for (int i = 0; i < static_cast<int>(std::size(kSkies)); ++i) {
        RegisterMaterial(SkyPath(i), [i] { return Sky(i); });
        RegisterPrefab(SkyPath(i) + CameraControllerThirdPerson::s_SkyDomeSuffix, [i] { return SkyDomeBuilder(i); });
    }

    RegisterMaterial("Textures/rocketage/rocketage1_body_mtl", [] {
        return MakeMaterial("rocketage1_body_mtl", {.color = {0.85f, 0.85f, 0.9f, 1.0f}, .texture = ModelTextures::Bands()});
    });
    RegisterMaterial("Textures/rocketage/rocketage1_fins_mtl", [] {
        return MakeMaterial("rocketage1_fins_mtl", {.color = {0.9f, 0.3f, 0.15f, 1.0f}, .emission = {0.1f, 0.02f, 0.0f, 0.0f}});
    });
    RegisterMaterial("Materials/debris_chunk", [] {
        return MakeMaterial("debris_chunk", {.color = {0.6f, 0.6f, 0.65f, 1.0f}, .emission = {0.25f, 0.1f, 0.02f, 0.0f}});
    });
}

}  // namespace model_parts
