/*
 * Loads the game's prefabs and materials by path, instantiates them in a test world and inspects
 * what was built: meshes, normals, colours, child parts, particle systems and sky domes. The
 * helpers at the top carry most of this: Instance makes a live object from a path, and
 * CollectRenderers gathers the renderers of its whole tree. Tests about lifetime then let game
 * time pass and look at what is still alive. Shapes and colours are held to ranges and
 * comparisons, so models can be retuned within those limits.
 */
#include "game/PlaneFixture.h"

#include "game/EnginePlasmaController.h"
#include "game/goodtype_gunenergy.h"
#include "game/goodtype_shields.h"
#include "presentation/CameraControllerThirdPerson.h"

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"

#include <algorithm>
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

// Materials are loaded without being instantiated, so for these paths the first test asks only
// that loading succeeds.
const char* const kMaterials[] = {
    "Textures/lightning/lightning1a_mtl", "Textures/lightning/lightning1b_mtl", "Skyboxes/Skybox_0",
    "Skyboxes/Skybox_1", "Skyboxes/Skybox_2", "Skyboxes/Skybox_3", "Textures/rocketage/rocketage1_body_mtl",
    "Textures/rocketage/rocketage1_fins_mtl",
};

// Gives null when the path does not load, so a test can report the path itself. Each successful
// call adds another object to the world, which stays until something destroys it.
engine::Object* Instance(const std::string& path) {
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    return prefab ? prefab->Instantiate() : nullptr;
}

// Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
// returned.
std::string Leaf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Depth first: an object's own renderers come before those of its children. Results are appended,
// so the caller passes an empty list to get one tree only.
void CollectRenderers(engine::Object* o, std::vector<engine::MeshRenderer*>& into) {
    for (auto* r : o->GetComponents<engine::MeshRenderer>()) into.push_back(r);
    for (engine::Object* child : o->children()) CollectRenderers(child, into);
}

TEST_F(ModelsTest, EveryPathTheGameLoadsIsThereAndBuilds) {
    for (const char* path : kTemplates) {
        engine::Object* o = Instance(path);
        ASSERT_NE(o, nullptr) << path;
        // An instance is named after the last part of its path: "Prefabs/rockball2" becomes
        // "rockball2".
        EXPECT_EQ(o->name(), Leaf(path)) << path;
        std::vector<engine::MeshRenderer*> renderers;
        CollectRenderers(o, renderers);
        for (engine::MeshRenderer* r : renderers) {
            // A missing mesh ends the test here, because the lines below read through the pointer.
            ASSERT_NE(r->mesh, nullptr) << path;
            EXPECT_FALSE(r->mesh->indices.empty()) << path;
            // There must be one normal for each position, as both are looked up with the same
            // index.
            EXPECT_EQ(r->mesh->normals.size(), r->mesh->positions.size()) << path;
            EXPECT_NE(r->sharedMaterial(), nullptr) << path;
        }
        // Some prefabs are nothing but particles, so having no renderer is accepted when a
        // particle system is found in the tree.
        EXPECT_TRUE(!renderers.empty() || o->GetComponentInChildren<engine::ParticleSystem>()) << path << " shows something";
    }
    for (const char* path : kMaterials) EXPECT_NE(engine::Resources::Load<engine::Material>(path), nullptr) << path;
    // Nothing is asserted after this. All the instances are in the world together, and their
    // updates have to get through three seconds without failing.
    RunSeconds(3);  // everything runs a while
}

TEST_F(ModelsTest, TemplatesShareTheirMeshesBetweenInstances) {
    engine::Object* a = Instance("Models/asteroids_a/asteroid_001");
    engine::Object* b = Instance("Models/asteroids_a/asteroid_001");
    // The handles are compared, not the contents: both rocks point at one mesh, so editing it
    // through one instance would alter the other too.
    EXPECT_EQ(a->GetComponent<engine::MeshRenderer>()->mesh, b->GetComponent<engine::MeshRenderer>()->mesh);
}

TEST_F(ModelsTest, ShipHasTheExhaustSparkAnchorsAndGlowingEngine) {
    engine::Object* ship = Instance("Prefabs/PlayerShip2_bg17");
    engine::Object* exhaust = ship->FindChild("Exhaust");
    ASSERT_NE(exhaust, nullptr);
    EXPECT_NE(exhaust->GetComponent<engine::ParticleSystem>(), nullptr);
    // The names are paths through the tree: "sparks/1a" is the child 1a of the child sparks.
    for (const char* anchor : {"sparks/1a", "sparks/1f", "sparks/2a", "sparks/2f"}) EXPECT_NE(ship->FindChild(anchor), nullptr) << anchor;
    auto* glow = ship->GetComponentInChildren<EnginePlasmaController>();
    ASSERT_NE(glow, nullptr);
    const auto* renderer = glow->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Additive blending adds the glow's colour to what is behind it, so the plasma can brighten
    // the picture but not darken it.
    EXPECT_EQ(renderer->sharedMaterial()->blend, engine::BlendMode::Additive);
    EXPECT_EQ(renderer->mesh->uvs.size(), renderer->mesh->positions.size()) << "its swirl needs texture coordinates";
    // The spark prongs sit ahead of the hull's centre, behind the muzzle 1.2 units out.
    EXPECT_GT(ship->FindChild("sparks/1f")->transform().localPosition().z, 0.5f);
    EXPECT_LT(ship->FindChild("sparks/1f")->transform().localPosition().z, 1.2f);
}

TEST_F(ModelsTest, RocksAreFacetedAndShowAboutWhereTheyAreHit) {
    for (const char* path : {"Models/asteroids_a/asteroid_001", "Models/asteroids_a/asteroid_002",
                             "Models/asteroids_a/asteroid_003", "Prefabs/rockball2"}) {
        // The reference leads into the new instance, so that instance has to stay alive while the
        // mesh is read.
        const auto& mesh = Instance(path)->GetComponent<engine::MeshRenderer>()->mesh;
        // Scaled by any size class, the rock's surface lies a little beyond its collision radius (a
        // quarter of the scale): a shot that strikes it is seen to meet it.
        float mean = 0.0f;
        // Each length is divided by the vertex count before it is added, so the sum ends as the
        // mean distance from the model's centre.
        for (const glm::vec3& p : mesh->positions) mean += glm::length(p) / static_cast<float>(mesh->positions.size());
        // With a ratio of a quarter, the mean must lie between 0.2625 and 0.35: beyond the hit
        // radius, but not so far that shots seem to sink into the rock.
        EXPECT_GT(mean, AsteroidFactory::SizeTableToRadius * 1.05f) << path;
        EXPECT_LT(mean, AsteroidFactory::SizeTableToRadius * 1.4f) << path;
        // Indices come in threes, one triangle each. Flat facets need equal normals at a
        // triangle's corners; normals smoothed over neighbouring faces would differ. The bound i +
        // 2 keeps the last read inside the list.
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
            ASSERT_EQ(mesh->normals[mesh->indices[i]], mesh->normals[mesh->indices[i + 2]]) << path << " facet " << i / 3;
    }
}

// Mean vertex colour and the extents of a rock's mesh, so looks can be compared.
struct RockLookSeen {
    glm::vec3 tint{0.0f};
    // Half sizes measured from the model's origin: the largest absolute coordinate on each axis.
    glm::vec3 extent{0.0f};
};

// Walks the vertices once, adding each colour's share of the mean and widening the extent. A mesh
// reaching from -2 to 1 in x gets an extent of 2, since the farther side counts.
RockLookSeen Seen(const std::string& path) {
    const auto& mesh = Instance(path)->GetComponent<engine::MeshRenderer>()->mesh;
    RockLookSeen seen;
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        seen.tint += glm::vec3(mesh->colors[i]) / static_cast<float>(mesh->positions.size());
        seen.extent = glm::max(seen.extent, glm::abs(mesh->positions[i]));
    }
    return seen;
}

TEST_F(ModelsTest, TheRockModelsDifferInTintAndShape) {
    // The tints are compared with each other and not with fixed colours, so the palette may shift
    // as long as the rocks can still be told apart.
    const RockLookSeen grey = Seen("Models/asteroids_a/asteroid_001"), brown = Seen("Models/asteroids_a/asteroid_002");
    const RockLookSeen rust = Seen("Models/asteroids_a/asteroid_003"), ball = Seen("Prefabs/rockball2");
    EXPECT_GT(grey.tint.b, grey.tint.r) << "grey-blue";
    EXPECT_LT(grey.tint.b - grey.tint.r, 0.1f) << "only a little blue: still grey";
    EXPECT_GT(brown.tint.r, brown.tint.g);
    EXPECT_GT(brown.tint.g, brown.tint.b) << "brown";
    // Red minus blue measures warmth without regard to brightness: a darker rock can still be the
    // rustier one.
    EXPECT_GT(rust.tint.r - rust.tint.b, brown.tint.r - brown.tint.b) << "rusty: redder than the brown one";
    EXPECT_GT(ball.tint.b, ball.tint.r + 0.1f) << "the ball is clearly blue";
    // Shapes: the grey potato and the rusty pair of lobes are long, the brown block is not.
    auto elongation = [](const RockLookSeen& r) { return r.extent.x / std::min(r.extent.y, r.extent.z); };
    // An x extent of 1.5 over a smaller cross extent of 1.0 gives 1.5, which counts as long. The
    // gap between 1.2 and 1.25 keeps the two groups apart.
    EXPECT_GT(elongation(grey), 1.25f);
    EXPECT_GT(elongation(rust), 1.25f);
    EXPECT_LT(elongation(brown), 1.2f);
}

TEST_F(ModelsTest, PowerupModelsCarryTheirPartsAndColouring) {
    engine::Object* drop = Instance("Prefabs/goodtype_zunndrop1");
    ASSERT_NE(drop->FindChild("Cube"), nullptr);
    ASSERT_NE(drop->FindChild("Gasjet"), nullptr);
    EXPECT_NE(drop->FindChild("Gasjet")->GetComponent<engine::ParticleSystem>(), nullptr);
    engine::Object* gun = Instance("Prefabs/goodtype_gunenergy");
    engine::Object* shields = Instance("Prefabs/goodtype_shields");
    // The script is looked for on the root object itself, while the visible part is a child found
    // by name.
    EXPECT_NE(gun->GetComponent<goodtype_gunenergy>(), nullptr);
    EXPECT_NE(shields->GetComponent<goodtype_shields>(), nullptr);
    EXPECT_NE(gun->FindChild("Cube"), nullptr);
    EXPECT_NE(shields->FindChild("Cube"), nullptr);
}

TEST_F(ModelsTest, SpawnBurstEndsByItselfAndExplosionsDieOutInTime) {
    // Held as a reference that turns false on destruction, because the burst is expected to remove
    // itself while the test runs.
    engine::ObjectRef spawn = Instance("Prefabs/ps_spawn1");
    // Checked early as well, so that a burst which never emitted cannot pass as one that ended.
    RunSeconds(0.3f);
    ASSERT_TRUE(spawn);
    EXPECT_GT(spawn->GetComponentInChildren<engine::ParticleSystem>()->particleCount(), 0);
    RunSeconds(2.5f);
    EXPECT_FALSE(spawn) << "nothing in the game removes it";

    for (const char* path : {"Prefabs/expl_player", "Prefabs/expl_asteroid_compound", "Prefabs/expl_rockball_compound",
                             "Prefabs/expl_alien_saucer"}) {
        engine::Object* explosion = Instance(path);
        // Just under two seconds, the time by which the particles must have died out. The
        // explosion object is still there then and its parts can be asked.
        RunSeconds(1.95f);
        // Every direct child of an explosion is expected to carry a particle system; a child
        // without one would give a null pointer here.
        for (engine::Object* part : explosion->children())
            EXPECT_FALSE(part->GetComponent<engine::ParticleSystem>()->IsAlive()) << path << " " << part->name();
        // Destroyed before the next path, so that one explosion at a time is in the world.
        engine::Destroy(explosion);
    }
}

// Counts the triangles of a whole tree, three indices to each, so a dome's stars and clouds count
// together against the budget.
size_t Triangles(engine::Object* o) {
    std::vector<engine::MeshRenderer*> renderers;
    CollectRenderers(o, renderers);
    size_t n = 0;
    for (engine::MeshRenderer* r : renderers) n += r->mesh->indices.size() / 3;
    return n;
}

TEST_F(ModelsTest, SkiesAreAClearColourAndADomeOfTheirOwn) {
    constexpr size_t kDomeBudget = 8000;  // triangles: the chase view must stay cheap on software GL
    // Clear colours and star sizes are collected across the four skies and compared in pairs after
    // the loop.
    std::vector<glm::vec4> clears;
    std::vector<size_t> stars;
    for (int i = 0; i < 4; ++i) {
        const std::string path = "Skyboxes/Skybox_" + std::to_string(i);
        SCOPED_TRACE(path);
        auto sky = engine::Resources::Load<engine::Material>(path);
        EXPECT_EQ(sky->shader, "skybox");
        // No faces and one colour: the renderer clears to it instead of drawing a sky over every pixel.
        for (const auto& face : sky->skyFaces) EXPECT_EQ(face, nullptr);
        EXPECT_EQ(sky->skyTopColor, sky->skyBottomColor);
        // The three channels are added, so a sky of 0.02, 0.02 and 0.05 passes at 0.09.
        EXPECT_LT(sky->skyTopColor.r + sky->skyTopColor.g + sky->skyTopColor.b, 0.1f) << "space stays dark";
        clears.push_back(sky->skyTopColor);

        // The dome's path is the material's path plus the camera controller's suffix, so renaming
        // a sky means renaming both together.
        engine::Object* dome = Instance(path + CameraControllerThirdPerson::s_SkyDomeSuffix);
        ASSERT_NE(dome, nullptr);
        engine::Object* starPart = dome->FindChild("Stars");
        engine::Object* cloudPart = dome->FindChild("Clouds");
        ASSERT_NE(starPart, nullptr);
        ASSERT_NE(cloudPart, nullptr);
        EXPECT_FALSE(cloudPart->GetComponent<engine::MeshRenderer>()->mesh->indices.empty());
        EXPECT_LT(Triangles(dome), kDomeBudget);
        // The length of the star mesh's index list stands in for the number of stars.
        stars.push_back(starPart->GetComponent<engine::MeshRenderer>()->mesh->indices.size());
        // Far out, but inside the chase camera's far plane (1000) wherever it looks.
        for (engine::Object* part : {starPart, cloudPart}) {
            // Every vertex is measured from the dome's own origin. The inner limit of 500 keeps
            // the dome well behind the scene, and 990 leaves a small margin before the far plane.
            const auto& mesh = part->GetComponent<engine::MeshRenderer>()->mesh;
            for (const glm::vec3& p : mesh->positions) {
                ASSERT_GT(glm::length(p), 500.0f);
                ASSERT_LT(glm::length(p), 990.0f);
            }
            // Unlit, so the sky looks the same wherever the scene's lights stand.
            EXPECT_FALSE(part->GetComponent<engine::MeshRenderer>()->sharedMaterial()->lit);
        }
        engine::Destroy(dome);
    }
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            // With j starting after i, each of the six pairs is compared once.
            EXPECT_NE(clears[i], clears[j]) << i << " and " << j << " have their own palettes";
            EXPECT_NE(stars[i], stars[j]) << i << " and " << j << " have their own star densities";
        }
}

TEST_F(ModelsTest, LightningBoltsTileAlongTheirLines) {
    const auto a = engine::Resources::Load<engine::Material>("Textures/lightning/lightning1a_mtl");
    const auto b = engine::Resources::Load<engine::Material>("Textures/lightning/lightning1b_mtl");
    ASSERT_NE(a->mainTexture, nullptr);
    // The two bolts must differ in picture and in tint, or layering them would show one bolt
    // twice.
    EXPECT_NE(a->mainTexture, b->mainTexture);
    EXPECT_NE(a->tintColor, b->tintColor);
    // Clear along both edges of the strip, so the bolt has no hard sides.
    const engine::Texture& bolt = *a->mainTexture;
    for (int x = 0; x < bolt.width; ++x) {
        // Pixels are stored row by row in four bytes, with alpha last. For x = 2 in the first row,
        // alpha is byte 2 * 4 + 3 = 11.
        EXPECT_EQ(bolt.pixels[x * 4 + 3], 0);
        // (height - 1) * width skips to the first pixel of the last row, the strip's other long
        // edge.
        EXPECT_EQ(bolt.pixels[((bolt.height - 1) * bolt.width + x) * 4 + 3], 0);
    }
}

}  // namespace
