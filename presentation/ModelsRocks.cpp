#include "game/AsteroidFactory.h"
#include "presentation/ModelMeshes.h"
#include "presentation/ModelParts.h"
#include "game/ProceduralNoise.h"

#include "engine/core/Object.h"
#include "engine/resources/Asset.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace model_parts {

namespace {

const char* const kBallRock = "Prefabs/rockball2";

// The craggy look of odd waves: three rocks of their own shape and tint, so a wave reads as a
// mixed field. A grey-blue potato with big craters, a brown block of broken faces, a rusty pair of
// lobes stuck together. The factory scales them by the size class.
const ModelMeshes::RockLook kCraggy[] = {
    {.seed = 1u, .subdivisions = 2, .roughness = 0.2f, .chips = 3, .stretch = {1.3f, 0.84f, 0.92f}, .craters = 6,
     .craterSize = 0.55f, .color = {0.4f, 0.42f, 0.46f}, .colorJitter = 0.14f},
    {.seed = 2u, .subdivisions = 2, .roughness = 0.22f, .chips = 11, .stretch = {1.02f, 0.96f, 1.08f}, .craters = 2,
     .craterSize = 0.4f, .color = {0.44f, 0.36f, 0.28f}, .colorJitter = 0.16f},
    {.seed = 3u, .subdivisions = 2, .roughness = 0.24f, .chips = 4, .stretch = {1.34f, 0.92f, 0.95f}, .waist = 0.24f,
     .craters = 4, .craterSize = 0.42f, .color = {0.45f, 0.31f, 0.25f}, .colorJitter = 0.14f},
};
// The ball of even waves: round, icy blue-grey, split by frozen crystals that glow.
const ModelMeshes::RockLook kBall{.seed = 7u, .subdivisions = 2, .roughness = 0.07f, .craters = 3, .craterSize = 0.5f,
                                  .color = {0.3f, 0.36f, 0.47f}, .colorJitter = 0.14f};

Builder RockBuilder(const std::string& path, const ModelMeshes::RockLook& look, const glm::vec4& emission) {
    auto mesh = ModelMeshes::Rock(look);
    auto material = MakeMaterial("rock", {.emission = emission});
    const std::string name = LeafName(path);
    return [=]() { return MeshPart(nullptr, name, mesh, material); };
}

// Crystal spikes standing out of the ball along its surface normals, in one mesh.
std::shared_ptr<engine::Mesh> Crystals() {
    constexpr int kCrystals = 9;
    constexpr float kRoot = 0.8f * ModelMeshes::RockMeanRadius;  // a crystal's centre sits this deep in the ball
    auto spike = ModelMeshes::Bipyramid(4, 0.17f * ModelMeshes::RockMeanRadius, ModelMeshes::RockMeanRadius, glm::vec4(1.0f));
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName("Crystals");
    for (int i = 0; i < kCrystals; ++i) {
        auto h = [&](int k) { return ProceduralNoise::Hash(i, k, 3, kBall.seed) * 2.0f - 1.0f; };
        const glm::vec3 dir = glm::normalize(glm::vec3(h(0), h(1), h(2)) + glm::vec3(1e-3f));
        const glm::quat turn(glm::vec3(0.0f, 1.0f, 0.0f), dir);  // turns the spike's axis onto dir
        const float length = 0.7f + 0.5f * (h(3) * 0.5f + 0.5f);
        const glm::mat4 place = glm::translate(glm::mat4(1.0f), dir * kRoot) * glm::mat4_cast(turn) *
                                glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, length, 1.0f));
        const float shade = 0.8f + 0.2f * h(4);
        ModelMeshes::Append(*mesh, *spike, place, glm::vec4(0.6f * shade, 1.0f * shade, 1.0f, 1.0f));
    }
    return mesh;
}

Builder BallBuilder() {
    const Builder ball = RockBuilder(kBallRock, kBall, {0.04f, 0.06f, 0.1f, 0.0f});
    auto crystals = Crystals();
    auto glow = MakeMaterial("rockball_crystals", {.lit = false});
    return [=]() {
        engine::Object* rock = ball();
        MeshPart(rock, "Crystals", crystals, glow);
        return rock;
    };
}

}  // namespace

void RegisterRockModels() {
    for (int i = 0; i < static_cast<int>(std::size(kCraggy)); ++i) {
        const std::string path = AsteroidFactory::CraggyModelPath(i + 1);
        const ModelMeshes::RockLook look = kCraggy[i];
        RegisterPrefab(path, [path, look] { return RockBuilder(path, look, {0.06f, 0.055f, 0.05f, 0.0f}); });
    }
    RegisterPrefab(kBallRock, BallBuilder);
}

}  // namespace model_parts
