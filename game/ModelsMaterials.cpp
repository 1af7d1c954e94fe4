/*
 * Registers materials under the paths they are loaded by: lightning for lines, skyboxes, and a few
 * plain surfaces for rockets and debris. The lightning and sky tables pair a texture seed with
 * colours, and a helper turns a row into a material when the registered lambda runs. The plain
 * surfaces need no table and are described in place.
 */
#include "game/ModelParts.h"
#include "game/ModelTextures.h"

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

struct SkyLook {
    uint32_t  seed;
    glm::vec3 clouds;
    glm::vec4 top, bottom;
};

// A row's index becomes the number in its registered path, so reordering the rows changes which
// sky a path gives.
const SkyLook kSkies[] = {
    {101u, {0.15f, 0.25f, 0.6f}, {0.0f, 0.01f, 0.04f, 1.0f}, {0.01f, 0.02f, 0.06f, 1.0f}},   // deep blue
    {202u, {0.45f, 0.15f, 0.5f}, {0.02f, 0.0f, 0.04f, 1.0f}, {0.04f, 0.01f, 0.05f, 1.0f}},   // violet
    {303u, {0.1f, 0.45f, 0.4f},  {0.0f, 0.02f, 0.02f, 1.0f}, {0.01f, 0.04f, 0.04f, 1.0f}},   // teal
    {404u, {0.55f, 0.2f, 0.08f}, {0.03f, 0.01f, 0.0f, 1.0f}, {0.05f, 0.02f, 0.01f, 1.0f}},   // ember
};

// Begins with the line renderer's default material, so whatever is not overridden here stays as
// lines expect it.
std::shared_ptr<engine::Material> Lightning(const LightningLook& look) {
    auto m = engine::LineRenderer::DefaultMaterial();
    m->SetName(LeafName(look.path));
    m->mainTexture = ModelTextures::LightningBolt(look.seed);
    // Halving cancels the doubling: a red of 1.0 is stored as 0.5 and drawn as 1.0. Alpha is
    // halved as well.
    m->tintColor = look.color * 0.5f;  // lines draw twice the tint
    return m;
}

std::shared_ptr<engine::Material> Sky(int index) {
    // The index is not checked here; the loop in RegisterMaterials bounds it by the table's size.
    const SkyLook& look = kSkies[index];
    auto m = std::make_shared<engine::Material>();
    m->SetName("Skybox_" + std::to_string(index));
    m->shader = "skybox";
    m->lit = false;
    m->skyFaces = ModelTextures::StarrySky(look.seed, look.clouds);
    m->skyTopColor = look.top;
    m->skyBottomColor = look.bottom;
    m->tintColor = glm::vec4(0.5f);  // twice the tint: the faces as drawn
    return m;
}

}  // namespace

void RegisterMaterials() {
    for (const LightningLook& look : kLightning) RegisterMaterial(look.path, [look] { return Lightning(look); });
    // The lambda captures i by value, so a path keeps its own row after the loop has moved on.
    for (int i = 0; i < static_cast<int>(std::size(kSkies)); ++i)
        RegisterMaterial("Skyboxes/Skybox_" + std::to_string(i), [i] { return Sky(i); });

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
