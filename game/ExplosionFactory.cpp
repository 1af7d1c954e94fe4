/*
 * Plays a small boom with a timed model from a template, and throws cube debris built entirely in
 * code. A debris call works out one scatter speed and loads one material, then makes each chunk
 * with its own random start point, velocity, spin, size and age. TTL ends both kinds of object, so
 * nothing here keeps track of them afterwards.
 */
#include "game/ExplosionFactory.h"

#include "audio/AUDIO.h"
#include "game/TTL.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/Rigidbody.h"
#include "engine/resources/Resources.h"

namespace {

constexpr float kChunkScatter        = 0.4f;  // spread of the start points on the plane
constexpr float kChunkSpeedBase      = 3.0f;  // added to the thrower's speed for the scatter speed
constexpr float kChunkInheritedShare = 0.3f;  // share of the thrower's velocity the chunks keep
constexpr float kChunkSpin           = 360.0f;
constexpr float kChunkMinAge = 1.0f, kChunkMaxAge = 2.5f;
const glm::vec3 kChunkMinSize{0.05f, 0.05f, 0.2f};
const glm::vec3 kChunkMaxSize{0.15f, 0.4f, 0.8f};
const char* const kChunkMaterialPath = "Materials/debris_chunk";

glm::vec3 RandomVector(float range) {
    return {engine::Random::Real(-range, range), engine::Random::Real(-range, range), engine::Random::Real(-range, range)};
}

const std::shared_ptr<engine::Mesh>& ChunkMesh() {
    // Built on first use and then shared by every chunk, so a burst creates objects but no further
    // meshes.
    static const std::shared_ptr<engine::Mesh> mesh = engine::Meshes::Cube();
    return mesh;
}

void MakeChunk(const glm::vec3& position, const glm::vec3& velocity, float scatterSpeed,
               const std::shared_ptr<engine::Material>& material) {
    engine::Object* chunk = engine::CreateObject("ExplosionFactory.BlowChunks();");
    engine::Transform& t = chunk->transform();
    // The offset is in x and z only, which keeps the start points at the height of the blast.
    t.SetPosition(position + glm::vec3(engine::Random::Real(-kChunkScatter, kChunkScatter), 0.0f,
                                       engine::Random::Real(-kChunkScatter, kChunkScatter)));
    auto* renderer = chunk->AddComponent<engine::MeshRenderer>();
    renderer->mesh = ChunkMesh();
    renderer->SetSharedMaterial(material);

    auto* body = chunk->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    // With a thrower at 10 units per second the scatter speed is 13, so x and z each get 0.3 of
    // the thrower's component plus a random -13 to 13; y keeps just the inherited share.
    body->velocity = velocity * kChunkInheritedShare +
                     glm::vec3(engine::Random::Real(-scatterSpeed, scatterSpeed), 0.0f,
                               engine::Random::Real(-scatterSpeed, scatterSpeed));
    body->angularVelocity = RandomVector(kChunkSpin);

    t.SetRotation(engine::Transform::Euler(RandomVector(kChunkSpin)));
    t.SetLocalScale({engine::Random::Real(kChunkMinSize.x, kChunkMaxSize.x),
                     engine::Random::Real(kChunkMinSize.y, kChunkMaxSize.y),
                     engine::Random::Real(kChunkMinSize.z, kChunkMaxSize.z)});
    chunk->AddComponent<TTL>()->agelimit = engine::Random::Real(kChunkMinAge, kChunkMaxAge);
}

}  // namespace

engine::Object* ExplosionFactory::CreateFromTemplate(const std::string& templateToUse, const glm::vec3& pos) {
    AUDIO::PlaceAt(AUDIO::PlaySmallBoom(), pos);
    auto prefab = engine::Resources::Load<engine::Prefab>(templateToUse);
    engine::Object* explosion = prefab ? prefab->Instantiate() : nullptr;
    // Both a failed load and a failed instantiation end here, before the position and TTL are
    // touched.
    if (!explosion) return nullptr;
    explosion->transform().SetPosition(pos);
    explosion->AddComponent<TTL>();
    return explosion;
}

void ExplosionFactory::BlowChunks(const glm::vec3& position, const glm::vec3& velocity, int numChunks) {
    if (numChunks <= 0) return;
    // The base speed makes chunks fly apart even when the thrower stands still.
    const float scatterSpeed = glm::length(velocity) + kChunkSpeedBase;
    // Loaded once before the loop, since the chunks share it.
    const auto material = engine::Resources::Load<engine::Material>(kChunkMaterialPath);
    for (int i = 0; i < numChunks; ++i) MakeChunk(position, velocity, scatterSpeed, material);
}
