#include "presentation/ModelMeshes.h"
#include "presentation/ModelParts.h"
#include "presentation/ModelTextures.h"

#include "engine/core/Object.h"

namespace model_parts {

namespace {

using engine::ParticleShape;

const char* const kStar = "Models/star4_2/star4_2";

// An explosion is a few one-shot bursts played together, each with its sprite: a flash, a shock ring,
// fire or frost puffs, and fast sparks. Each kind has its own colours and make-up, and everything dies
// out within the explosion's 2 s. Sizes stay modest: the chase camera may be close, and every puff is
// blended over what lies behind it.
enum class Sprite { Dot, Puff, Ring, Flare };

struct BurstLook {
    const char* part;
    Sprite sprite;
    int count;
    engine::ParticleRange lifetime, speed, size;
    glm::vec4 colorA, colorB;
    float sizeEnd;        // size over life, from 1
    float rise = 0.0f;    // upward pull, so smoke and fire lift towards the chase camera
};

struct ExplosionLook {
    const char* path;
    std::vector<BurstLook> bursts;
};

const glm::vec4 kWhiteHot{1.0f, 0.95f, 0.85f, 1.0f};

const ExplosionLook kExplosions[] = {
    // A craggy rock: a warm flash, an orange fireball, brown dust and embers.
    {"Prefabs/expl_asteroid_compound",
     {{"Flash", Sprite::Flare, 1, 0.22f, 0.0f, 5.0f, {1.0f, 0.85f, 0.6f, 1.0f}, {1.0f, 0.85f, 0.6f, 1.0f}, 1.6f},
      {"Fire", Sprite::Puff, 9, {0.4f, 0.8f}, {1.5f, 4.0f}, {1.4f, 2.2f}, {1.0f, 0.6f, 0.2f, 0.9f}, {1.0f, 0.35f, 0.08f, 0.8f}, 1.8f, 1.0f},
      {"Dust", Sprite::Puff, 10, {0.8f, 1.5f}, {2.0f, 6.0f}, {1.2f, 2.0f}, {0.5f, 0.38f, 0.26f, 0.55f}, {0.34f, 0.27f, 0.2f, 0.45f}, 2.0f},
      {"Embers", Sprite::Dot, 28, {0.5f, 1.2f}, {6.0f, 16.0f}, {0.25f, 0.45f}, {1.0f, 0.7f, 0.3f, 1.0f}, kWhiteHot, 0.2f}}},
    // The ice ball: a cold flash and ring, glittering shards and frost.
    {"Prefabs/expl_rockball_compound",
     {{"Flash", Sprite::Flare, 1, 0.22f, 0.0f, 5.0f, {0.75f, 0.9f, 1.0f, 1.0f}, {0.75f, 0.9f, 1.0f, 1.0f}, 1.6f},
      {"Ring", Sprite::Ring, 1, 0.5f, 0.0f, 2.4f, {0.5f, 0.85f, 1.0f, 0.9f}, {0.5f, 0.85f, 1.0f, 0.9f}, 3.2f},
      {"Frost", Sprite::Puff, 10, {0.6f, 1.3f}, {2.0f, 5.5f}, {1.2f, 2.0f}, {0.45f, 0.6f, 0.9f, 0.65f}, {0.3f, 0.45f, 0.8f, 0.55f}, 2.0f},
      {"Shards", Sprite::Dot, 34, {0.5f, 1.1f}, {7.0f, 17.0f}, {0.28f, 0.5f}, {0.5f, 0.95f, 1.0f, 1.0f}, kWhiteHot, 0.3f}}},
    // A saucer: a green-white flash, two shock rings and a spray of plasma.
    {"Prefabs/expl_alien_saucer",
     {{"Flash", Sprite::Flare, 1, 0.3f, 0.0f, 6.0f, {0.85f, 1.0f, 0.8f, 1.0f}, {0.85f, 1.0f, 0.8f, 1.0f}, 1.5f},
      {"Ring", Sprite::Ring, 1, 0.55f, 0.0f, 2.6f, {0.4f, 1.0f, 0.45f, 1.0f}, {0.4f, 1.0f, 0.45f, 1.0f}, 3.4f},
      {"Ring2", Sprite::Ring, 1, 0.8f, 0.0f, 2.0f, {1.0f, 0.35f, 0.9f, 0.8f}, {1.0f, 0.35f, 0.9f, 0.8f}, 3.0f},
      {"Plasma", Sprite::Puff, 8, {0.4f, 0.9f}, {1.5f, 5.0f}, {1.2f, 2.0f}, {0.5f, 1.0f, 0.5f, 0.75f}, {1.0f, 0.4f, 0.9f, 0.65f}, 1.7f},
      {"Sparks", Sprite::Dot, 40, {0.5f, 1.2f}, {5.0f, 15.0f}, {0.28f, 0.5f}, {1.0f, 0.45f, 0.95f, 1.0f}, {1.0f, 0.95f, 0.35f, 1.0f}, 0.3f}}},
    // The ship: the biggest of all, a white-hot flash, a cyan ring, a rolling fireball and smoke.
    {"Prefabs/expl_player",
     {{"Flash", Sprite::Flare, 1, 0.35f, 0.0f, 8.0f, {1.0f, 0.85f, 0.6f, 1.0f}, {1.0f, 0.85f, 0.6f, 1.0f}, 1.5f},
      {"Ring", Sprite::Ring, 1, 0.6f, 0.0f, 2.6f, {0.45f, 0.9f, 1.0f, 1.0f}, {0.45f, 0.9f, 1.0f, 1.0f}, 3.8f},
      {"Fireball", Sprite::Puff, 14, {0.6f, 1.3f}, {1.5f, 5.0f}, {1.0f, 1.8f}, {1.0f, 0.65f, 0.25f, 0.9f}, {1.0f, 0.3f, 0.06f, 0.8f}, 2.0f, 1.5f},
      {"Smoke", Sprite::Puff, 8, {1.1f, 1.7f}, {0.8f, 2.5f}, {1.4f, 2.0f}, {0.45f, 0.22f, 0.1f, 0.45f}, {0.3f, 0.16f, 0.1f, 0.35f}, 1.7f, 1.0f},
      {"Sparks", Sprite::Dot, 50, {0.5f, 1.2f}, {8.0f, 20.0f}, {0.15f, 0.3f}, kWhiteHot, {1.0f, 0.8f, 0.3f, 1.0f}, 0.3f}}},
};

constexpr float kBurstSphereRadius = 0.5f;

struct SpriteSet {
    std::shared_ptr<engine::Texture> puff = ModelTextures::Puff(17u), ring = ModelTextures::Ring(), flare = ModelTextures::Flare();
    std::shared_ptr<engine::Texture> For(Sprite s) const {
        switch (s) {
        case Sprite::Puff:  return puff;
        case Sprite::Ring:  return ring;
        case Sprite::Flare: return flare;
        default:            return nullptr;
        }
    }
};

ParticleLook BurstParticles(const BurstLook& burst, const SpriteSet& sprites) {
    return {.shape = ParticleShape::Sphere, .radius = burst.count > 1 ? kBurstSphereRadius : 0.01f,
            .bursts = {{0.0f, burst.count}}, .duration = 1.0f, .lifetime = burst.lifetime, .speed = burst.speed,
            .size = burst.size, .color = {burst.colorA, burst.colorB}, .sizeStart = 1.0f, .sizeEnd = burst.sizeEnd,
            .maxParticles = burst.count, .force = {0.0f, burst.rise, 0.0f}, .texture = sprites.For(burst.sprite)};
}

Builder ExplosionBuilder(const ExplosionLook& look) {
    const SpriteSet sprites;
    std::vector<std::pair<std::string, ParticleLook>> parts;
    for (const BurstLook& b : look.bursts) parts.emplace_back(b.part, BurstParticles(b, sprites));
    const std::string name = LeafName(look.path);
    return [=]() {
        engine::Object* explosion = EmptyPart(nullptr, name);
        for (const auto& [part, particles] : parts) ParticlePart(explosion, part, particles);
        return explosion;
    };
}

// A small four-pointed star for the backdrop under the basic view's play plane.
Builder StarBuilder() {
    auto mesh = ModelMeshes::Star4();
    auto material = MakeMaterial("star4_2", {.color = {0.85f, 0.9f, 1.0f, 1.0f}, .emission = {0.3f, 0.3f, 0.35f, 0.0f}, .lit = false});
    return [=]() { return MeshPart(nullptr, LeafName(kStar), mesh, material); };
}

}  // namespace

void RegisterEffectModels() {
    for (const ExplosionLook& look : kExplosions) RegisterPrefab(look.path, [look] { return ExplosionBuilder(look); });
    RegisterPrefab(kStar, StarBuilder);
}

}  // namespace model_parts
