#include "game/AsteroidFactory.h"
#include "game/ModelMeshes.h"
#include "game/ModelParts.h"

namespace model_parts {

namespace {

const char* const kBallRock = "Prefabs/rockball2";

// The craggy look of odd waves (greyish brown, deeply lumped) and the ball of even waves (bluish,
// rounder, with a faint cold glow). Diameter about 1: the factory scales by the size class.
const ModelMeshes::RockLook kCraggy[] = {
    {.seed = 1u, .subdivisions = 2, .roughness = 0.3f, .chips = 7, .stretch = {1.12f, 0.92f, 1.02f}, .color = {0.47f, 0.4f, 0.33f}},
    {.seed = 2u, .subdivisions = 2, .roughness = 0.34f, .chips = 5, .stretch = {0.98f, 1.02f, 1.14f}, .color = {0.42f, 0.37f, 0.32f}},
    {.seed = 3u, .subdivisions = 2, .roughness = 0.26f, .chips = 9, .stretch = {1.08f, 0.95f, 1.0f}, .color = {0.5f, 0.42f, 0.34f}},
};
const ModelMeshes::RockLook kBall{.seed = 7u, .subdivisions = 2, .roughness = 0.1f, .color = {0.36f, 0.44f, 0.6f},
                                  .colorJitter = 0.12f};

Builder RockBuilder(const std::string& path, const ModelMeshes::RockLook& look, const glm::vec4& emission) {
    auto mesh = ModelMeshes::Rock(look);
    auto material = MakeMaterial("rock", {.emission = emission});
    const std::string name = LeafName(path);
    return [=]() { return MeshPart(nullptr, name, mesh, material); };
}

}  // namespace

void RegisterRockModels() {
    for (int i = 0; i < static_cast<int>(std::size(kCraggy)); ++i) {
        const std::string path = AsteroidFactory::CraggyModelPath(i + 1);
        const ModelMeshes::RockLook look = kCraggy[i];
        RegisterPrefab(path, [path, look] { return RockBuilder(path, look, {0.02f, 0.015f, 0.01f, 0.0f}); });
    }
    RegisterPrefab(kBallRock, [] { return RockBuilder(kBallRock, kBall, {0.02f, 0.04f, 0.09f, 0.0f}); });
}

}  // namespace model_parts
