/*
 * Builds two saucer prefabs from one set of profiles, varied by a table of sizes, colours and
 * counts. Each builder merges its shapes into three meshes, split by material: the hull with its
 * blades, the dome, and the unlit lights with the rim band. The Builder it returns then only
 * creates the objects, with the dome and lights as children of the hull, so they follow its
 * motion.
 */
#include "presentation/ModelMeshes.h"
#include "presentation/ModelParts.h"

#include "engine/core/Object.h"
#include "engine/render/Meshes.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace model_parts {

namespace {

// A saucer: a spun hull with a glowing dome, a glowing band round its rim and a ring of lights that
// show its spin. The large one is a broad green-lit disc with amber lights; the small one a tight
// crimson wedge, red-lit, with white lights and blades out from its rim.
struct SaucerLook {
    const char* path;
    // Applied to the geometry, not the object's transform: 0.68 brings the hull's 1.3 rim radius
    // down to 0.884.
    float scale;
    int segments;
    glm::vec4 hullA, hullB, dome;
    glm::vec4 lightA, lightB;
    int lights;
    glm::vec4 band;
    // Zero leaves the blades out.
    int blades;
};
const SaucerLook kSaucers[] = {
    {"Prefabs/badguy_01", 1.0f, 12, {0.32f, 0.45f, 0.34f, 1.0f}, {0.22f, 0.3f, 0.24f, 1.0f},
     {0.45f, 1.0f, 0.55f, 1.0f}, {1.0f, 0.8f, 0.2f, 1.0f}, {1.0f, 0.45f, 0.1f, 1.0f}, 12, {0.3f, 1.0f, 0.4f, 1.0f}, 0},
    {"Prefabs/badguy_01_alt", 0.68f, 8, {0.55f, 0.16f, 0.2f, 1.0f}, {0.35f, 0.08f, 0.12f, 1.0f},
     {1.0f, 0.35f, 0.7f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.3f, 0.3f, 1.0f}, 8, {1.0f, 0.15f, 0.1f, 1.0f}, 4},
};

// Takes the profile by value, so the caller's points stay unscaled.
std::vector<glm::vec2> Scaled(std::vector<glm::vec2> profile, float scale) {
    for (glm::vec2& p : profile) p *= scale;
    return profile;
}

Builder SaucerBuilder(const SaucerLook& look) {
    // Profile points are radius and height, running from the bottom centre to the top centre; the
    // rim is widest at height 0.
    const std::vector<glm::vec2> hullProfile = {{0.0f, -0.28f}, {0.5f, -0.3f}, {1.22f, -0.06f}, {1.3f, 0.0f},
                                                {1.2f, 0.08f}, {0.6f, 0.22f}, {0.0f, 0.26f}};
    // The dome starts at height 0.2, slightly below the hull's surface at radius 0.5 (about
    // 0.227), so its edge is sunk in and leaves no gap.
    const std::vector<glm::vec2> domeProfile = {{0.0f, 0.2f}, {0.5f, 0.2f}, {0.46f, 0.4f}, {0.28f, 0.56f}, {0.0f, 0.62f}};
    auto hull = ModelMeshes::Lathe(Scaled(hullProfile, look.scale), look.segments, look.hullA, look.hullB);
    auto dome = ModelMeshes::Lathe(Scaled(domeProfile, look.scale), look.segments, look.dome, look.dome * 0.85f);
    std::vector<glm::vec3> ring;
    for (int i = 0; i < look.lights; ++i) {
        // The half step keeps lights off the blade headings: 8 lights start at 22.5 degrees and
        // repeat every 45, while 4 blades stand at 0, 90, 180 and 270.
        const float a = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(look.lights);
        ring.push_back(glm::vec3(std::sin(a), 0.0f, std::cos(a)) * (1.24f * look.scale) + glm::vec3(0.0f, 0.02f * look.scale, 0.0f));
    }
    auto lights = ModelMeshes::Studs(ring, 0.14f * look.scale, {look.lightA, look.lightB});
    // The band hugs the rim just under its lights; the blades stick out between them.
    const std::vector<glm::vec2> bandProfile = {{1.24f, -0.04f}, {1.4f, 0.0f}, {1.24f, 0.06f}};
    // Joining the band to the lights' mesh gives it their unlit material. Twice the hull's
    // segments make it rounder than the hull.
    ModelMeshes::Append(*lights, *ModelMeshes::Lathe(Scaled(bandProfile, look.scale), look.segments * 2, look.band, look.band),
                        glm::mat4(1.0f), look.band);
    auto blade = ModelMeshes::Bipyramid(3, 0.12f, 0.9f, glm::vec4(1.0f));
    for (int i = 0; i < look.blades; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(look.blades);
        // Read from the bottom up: the blade is scaled, laid down so its long axis points along
        // +z, moved out past the rim, then turned to its heading. Halving z before the quarter
        // turn makes the finished blade thin vertically; moving it out before the last turn is
        // what spreads the blades round the rim.
        const glm::mat4 place = glm::rotate(glm::mat4(1.0f), a, glm::vec3(0.0f, 1.0f, 0.0f)) *
                                glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 1.45f * look.scale)) *
                                glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f)) *
                                glm::scale(glm::mat4(1.0f), glm::vec3(look.scale, look.scale, look.scale * 0.5f));
        ModelMeshes::Append(*hull, *blade, place, look.hullA * 1.3f);
    }
    auto hullMaterial = MakeMaterial("saucer_hull", {.emission = look.hullB * 0.15f});
    auto glassMaterial = MakeMaterial("saucer_dome", {.emission = look.dome * 0.4f});
    auto lightMaterial = MakeMaterial("saucer_lights", {.lit = false});
    const std::string name = LeafName(look.path);
    return [=]() {
        engine::Object* saucer = MeshPart(nullptr, name, hull, hullMaterial);
        MeshPart(saucer, "Dome", dome, glassMaterial);
        MeshPart(saucer, "Lights", lights, lightMaterial);
        return saucer;
    };
}

}  // namespace

void RegisterSaucerModels() {
    for (const SaucerLook& look : kSaucers) RegisterPrefab(look.path, [look] { return SaucerBuilder(look); });
}

}  // namespace model_parts
