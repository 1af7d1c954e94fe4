/*
 * Loads templates, models and materials by path, builds them in a bare play scene and checks what
 * they carry: meshes, named children, colours, sizes and lifetimes. Most checks go through
 * Instance, which loads a template and places a copy in the current world. The fixture's set-up
 * registers the models first, so paths can be resolved only inside a test body. The tests that
 * watch effects end let frames run between building and checking.
 */
#include "PlaneFixture.h"

#include "game/EnginePlasmaController.h"
#include "game/goodtype_gunenergy.h"
#include "game/goodtype_shields.h"

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"

#include <string>
#include <vector>

namespace {

using ModelsTest = PlayPlaneTest;

// Every template and model path the game loads.
const char* const kTemplates[] = {
    "Prefabs/PlayerShip2_bg17", "Prefabs/PlayerSmokeTrail_prefab", "Prefabs/ps_spawn1",
    "Prefabs/PlayerControllerMotionStarfield_prefab", "Prefabs/expl_player", "Prefabs/expl_asteroid_compound",
    "Prefabs/expl_rockball_compound", "Prefabs/expl_alien_saucer", "Models/asteroids_a/asteroid_001",
    "Models/asteroids_a/asteroid_002", "Models/asteroids_a/asteroid_003", "Prefabs/rockball2",
    "Prefabs/badguy_01", "Prefabs/badguy_01_alt", "Prefabs/bombtype1", "Prefabs/shottype2",
    "Prefabs/goodtype_zunndrop1", "Prefabs/goodtype_gunenergy", "Prefabs/goodtype_shields",
    "Prefabs/Shields/PlayerShieldSparkle_prefab", "Models/star4_2/star4_2",
};

// Kept apart from the templates because these load as materials and cannot be instantiated. The
// path test asks only that they load; the skies and the lightning pair are looked at more closely
// in the last test.
const char* const kMaterials[] = {
    "Textures/lightning/lightning1a_mtl", "Textures/lightning/lightning1b_mtl", "Skyboxes/Skybox_0",
    "Skyboxes/Skybox_1", "Skyboxes/Skybox_2", "Skyboxes/Skybox_3", "Textures/rocketage/rocketage1_body_mtl",
    "Textures/rocketage/rocketage1_fins_mtl",
};

// Gives null when the path yields no template. The path test asserts on that for the whole list,
// so a wrong path is reported there by name. The world holds the object, so callers do not delete
// the pointer.
engine::Object* Instance(const std::string& path) {
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    return prefab ? prefab->Instantiate() : nullptr;
}

// The part after the last slash: "Prefabs/rockball2" gives "rockball2". Without a slash the search
// returns npos, and npos + 1 wraps to 0, so the whole string comes back.
std::string Leaf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Walks the tree depth first, an object's own renderers before those of its children. It appends
// without clearing, so the caller starts with an empty vector.
void CollectRenderers(engine::Object* o, std::vector<engine::MeshRenderer*>& into) {
    for (auto* r : o->GetComponents<engine::MeshRenderer>()) into.push_back(r);
    for (engine::Object* child : o->children()) CollectRenderers(child, into);
}

TEST_F(ModelsTest, EveryPathTheGameLoadsIsThereAndBuilds) {
    for (const char* path : kTemplates) {
        engine::Object* o = Instance(path);
        ASSERT_NE(o, nullptr) << path;
        // Pins the naming rule: an instance is named after the last part of its path, not the
        // whole path.
        EXPECT_EQ(o->name(), Leaf(path)) << path;
        std::vector<engine::MeshRenderer*> renderers;
        CollectRenderers(o, renderers);
        for (engine::MeshRenderer* r : renderers) {
            // Fatal, unlike the checks after it, because they dereference the mesh.
            ASSERT_NE(r->mesh, nullptr) << path;
            EXPECT_FALSE(r->mesh->indices.empty()) << path;
            // One index picks both the position and the normal of a vertex, so the two arrays must
            // be equally long.
            EXPECT_EQ(r->mesh->normals.size(), r->mesh->positions.size()) << path;
            EXPECT_NE(r->sharedMaterial(), nullptr) << path;
        }
        // A template made purely of particles has no mesh renderer, so a particle system in its
        // tree is accepted instead.
        EXPECT_TRUE(!renderers.empty() || o->GetComponentInChildren<engine::ParticleSystem>()) << path << " shows something";
    }
    for (const char* path : kMaterials) EXPECT_NE(engine::Resources::Load<engine::Material>(path), nullptr) << path;
    // No expectation follows. The step passes if the components of the instances built above get
    // through three seconds of updates together.
    RunSeconds(3);  // everything runs a while
}

// Compares the mesh pointers, not the vertices: two equal copies would fail. A change that builds
// a mesh per instance would show here.
TEST_F(ModelsTest, TemplatesShareTheirMeshesBetweenInstances) {
    engine::Object* a = Instance("Models/asteroids_a/asteroid_001");
    engine::Object* b = Instance("Models/asteroids_a/asteroid_001");
    EXPECT_EQ(a->GetComponent<engine::MeshRenderer>()->mesh, b->GetComponent<engine::MeshRenderer>()->mesh);
}

TEST_F(ModelsTest, ShipHasTheExhaustSparkAnchorsAndGlowingEngine) {
    engine::Object* ship = Instance("Prefabs/PlayerShip2_bg17");
    engine::Object* exhaust = ship->FindChild("Exhaust");
    ASSERT_NE(exhaust, nullptr);
    EXPECT_NE(exhaust->GetComponent<engine::ParticleSystem>(), nullptr);
    // A slash in the name steps down one level, so "sparks/1a" is the child 1a of the child
    // sparks. Renaming either level breaks the lookup.
    for (const char* anchor : {"sparks/1a", "sparks/1f", "sparks/2a", "sparks/2f"}) EXPECT_NE(ship->FindChild(anchor), nullptr) << anchor;
    // Found by its controller rather than by a child name, so the glowing part may be moved within
    // the ship's tree.
    auto* glow = ship->GetComponentInChildren<EnginePlasmaController>();
    ASSERT_NE(glow, nullptr);
    const auto* renderer = glow->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial()->blend, engine::BlendMode::Additive);
    EXPECT_EQ(renderer->mesh->uvs.size(), renderer->mesh->positions.size()) << "its swirl needs texture coordinates";
    // The spark prongs sit ahead of the hull's centre, behind the muzzle 1.2 units out.
    EXPECT_GT(ship->FindChild("sparks/1f")->transform().localPosition().z, 0.5f);
    EXPECT_LT(ship->FindChild("sparks/1f")->transform().localPosition().z, 1.2f);
}

TEST_F(ModelsTest, RocksAreFacetedAndSizedForTheirCollisionRadius) {
    for (const char* path : {"Models/asteroids_a/asteroid_001", "Models/asteroids_a/asteroid_002",
                             "Models/asteroids_a/asteroid_003", "Prefabs/rockball2"}) {
        // A reference into the renderer component, good only while the instance lives. No frame
        // runs inside this loop, so nothing is removed while it is in use.
        const auto& mesh = Instance(path)->GetComponent<engine::MeshRenderer>()->mesh;
        // Scaled by the size class, the mean radius meets the collision radius (a quarter of the scale).
        float mean = 0.0f;
        // Each length is divided by the vertex count before it is added, so the sum is already the
        // mean. Positions are in the mesh's own space, so the instance's scale plays no part.
        for (const glm::vec3& p : mesh->positions) mean += glm::length(p) / static_cast<float>(mesh->positions.size());
        EXPECT_NEAR(mean, AsteroidFactory::SizeTableToRadius * 2.0f, 0.06f) << path;
        // Three indices make a triangle, and i + 2 stays within the array even when it is empty.
        // The corners of a flat facet share one normal exactly, while normals smoothed over
        // neighbouring facets would differ from corner to corner.
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
            ASSERT_EQ(mesh->normals[mesh->indices[i]], mesh->normals[mesh->indices[i + 2]]) << path << " facet " << i / 3;
    }
    const auto craggy = Instance("Models/asteroids_a/asteroid_001")->GetComponent<engine::MeshRenderer>()->mesh;
    const auto ball = Instance("Prefabs/rockball2")->GetComponent<engine::MeshRenderer>()->mesh;
    // The first vertex stands for the rock's tint: more red than blue here, the reverse for the
    // ball below.
    EXPECT_GT(craggy->colors[0].r, craggy->colors[0].b) << "brownish";
    EXPECT_GT(ball->colors[0].b, ball->colors[0].r) << "bluish";
}

TEST_F(ModelsTest, PowerupModelsCarryTheirPartsAndColouring) {
    engine::Object* drop = Instance("Prefabs/goodtype_zunndrop1");
    // Fatal checks come first because the jet's component is read through the child. The name Cube
    // matters beyond this test: the powerup tests reach the coloured material through a path
    // ending in it.
    ASSERT_NE(drop->FindChild("Cube"), nullptr);
    ASSERT_NE(drop->FindChild("Gasjet"), nullptr);
    EXPECT_NE(drop->FindChild("Gasjet")->GetComponent<engine::ParticleSystem>(), nullptr);
    engine::Object* gun = Instance("Prefabs/goodtype_gunenergy");
    engine::Object* shields = Instance("Prefabs/goodtype_shields");
    EXPECT_NE(gun->GetComponent<goodtype_gunenergy>(), nullptr);
    EXPECT_NE(shields->GetComponent<goodtype_shields>(), nullptr);
    EXPECT_NE(gun->FindChild("Cube"), nullptr);
    EXPECT_NE(shields->FindChild("Cube"), nullptr);
}

TEST_F(ModelsTest, SpawnBurstEndsByItselfAndExplosionsDieOutInTime) {
    // Held as an ObjectRef, which turns false once the object is gone. A raw pointer could not be
    // tested after the burst has removed itself.
    engine::ObjectRef spawn = Instance("Prefabs/ps_spawn1");
    RunSeconds(0.3f);
    ASSERT_TRUE(spawn);
    EXPECT_GT(spawn->GetComponentInChildren<engine::ParticleSystem>()->particleCount(), 0);
    // Together with the first 0.3 s this makes 2.8 s, by which time the burst must have ended and
    // taken its object with it.
    RunSeconds(2.5f);
    EXPECT_FALSE(spawn) << "nothing in the game removes it";

    for (const char* path : {"Prefabs/expl_player", "Prefabs/expl_asteroid_compound", "Prefabs/expl_rockball_compound",
                             "Prefabs/expl_alien_saucer"}) {
        engine::Object* explosion = Instance(path);
        // The explosion object must outlast this run, as its children are read afterwards through
        // the raw pointer. Only their particles have to be finished by then.
        RunSeconds(1.95f);
        for (engine::Object* part : explosion->children())
            EXPECT_FALSE(part->GetComponent<engine::ParticleSystem>()->IsAlive()) << path << " " << part->name();
        // Removed before the next one is built, so explosions do not pile up over the loop.
        engine::Destroy(explosion);
    }
}

TEST_F(ModelsTest, SkiesAndBoltsAreMadeForTheirRenderers) {
    for (int i = 0; i < 4; ++i) {
        auto sky = engine::Resources::Load<engine::Material>("Skyboxes/Skybox_" + std::to_string(i));
        EXPECT_EQ(sky->shader, "skybox");
        // The emptiness check has to come before the paint call below, since painting fills the
        // pixels for good within this test.
        for (const auto& face : sky->skyFaces) {
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->width, face->height);
            EXPECT_TRUE(face->pixels.empty()) << "a sky costs no memory until it is drawn";
        }
        sky->skyFaces[2]->EnsurePainted();  // painting one face paints all six
        for (const auto& face : sky->skyFaces)
            EXPECT_EQ(face->pixels.size(), static_cast<size_t>(face->width * face->height * 4));
    }
    const auto a = engine::Resources::Load<engine::Material>("Textures/lightning/lightning1a_mtl");
    const auto b = engine::Resources::Load<engine::Material>("Textures/lightning/lightning1b_mtl");
    ASSERT_NE(a->mainTexture, nullptr);
    EXPECT_NE(a->mainTexture, b->mainTexture);
    EXPECT_NE(a->tintColor, b->tintColor);
    // Clear along both edges of the strip, so the bolt has no hard sides.
    const engine::Texture& bolt = *a->mainTexture;
    for (int x = 0; x < bolt.width; ++x) {
        // Four bytes per pixel with alpha at offset 3. In a texture 8 wide and 4 high, x = 2 reads
        // byte 2 * 4 + 3 = 11 in the first row and (3 * 8 + 2) * 4 + 3 = 107 in the last.
        EXPECT_EQ(bolt.pixels[x * 4 + 3], 0);
        EXPECT_EQ(bolt.pixels[((bolt.height - 1) * bolt.width + x) * 4 + 3], 0);
    }
}

}  // namespace
