#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Mesh;
}

// The procedural shapes of the game's models: faceted, vertex-coloured, sized in model units (the
// factories scale them). Each call makes a fresh mesh.
class ModelMeshes {
public:
    struct RockLook {
        uint32_t  seed = 1;
        int       subdivisions = 1;
        float     roughness = 0.25f;        // radial displacement, as a share of the radius
        int       chips = 0;                // flat faces cut into it, like broken-off pieces
        glm::vec3 stretch{1.0f};            // overall proportions
        float     waist = 0.0f;             // pinches the middle across x: two lobes stuck together
        int       craters = 0;              // bowls with raised rims
        float     craterSize = 0.45f;       // angular radius of the largest, radians
        glm::vec3 color{0.45f, 0.38f, 0.32f};
        float     colorJitter = 0.08f;      // per-facet brightness variation
    };
    // A lumpy, chipped and cratered flat-shaded icosphere, its mean radius RockMeanRadius whatever the
    // shaping: scaled by a size class, a rock then shows a little beyond its collision radius (a
    // quarter of the scale), so shots strike about where they meet its surface.
    static constexpr float RockMeanRadius = 0.33f;
    // Crater floors are shaded darker and their rims lighter, so they read at any lighting.
    static std::shared_ptr<engine::Mesh> Rock(const RockLook& look);

    // A solid of revolution about y: profile points (radius, height) from bottom to top; the facets of
    // alternate segments take the two colours.
    static std::shared_ptr<engine::Mesh> Lathe(const std::vector<glm::vec2>& profile, int segments,
                                               const glm::vec4& colorA, const glm::vec4& colorB);
    // The player's arrowhead hull, nose along +z: a flattened six-sided fuselage, swept wings with
    // tail fins and engine pods; about 2.2 long and 2.4 wide, white with orange leading edges and a pale
    // gold needle nose.
    static std::shared_ptr<engine::Mesh> ArrowheadHull();
    // A double pyramid over a regular polygon: corners in the XZ plane, tips along +-y.
    static std::shared_ptr<engine::Mesh> Bipyramid(int corners, float radius, float height, const glm::vec4& color);
    // A four-pointed star lying in the XZ plane, slightly thick, about 1 across.
    static std::shared_ptr<engine::Mesh> Star4();
    // The backdrop of the chase view, drawn as plain meshes far out around the camera: a software
    // rasteriser then fills only the pixels that show stars or clouds, where a textured sky would
    // look up a cube map for every pixel of the screen.
    struct SkyLook {
        uint32_t  seed = 1;
        float     radius = 800.0f;          // the stars; the clouds lie a little further out
        int       stars = 1500;
        glm::vec3 starTint{1.0f};           // multiplies the stars' colours
        glm::vec3 band{0.0f};               // the axis of a milky band of extra stars and glow (zero: none)
        float     bandShare = 0.0f;         // of the stars, crowded into the band
        glm::vec3 base{0.0f};               // the clear colour the clouds fade into
        glm::vec3 cloudA{0.2f}, cloudB{0.1f};  // the two colours the clouds blend between
        glm::vec3 knots{0.0f};              // added where the clouds are densest
        float     coverage = 0.4f;          // share of the sky under cloud, roughly
        float     cloudScale = 1.6f;        // cloud features per unit of direction
    };
    // Camera-facing star quads (2 to 5 pixels on a 540-pixel, 60-degree view) over the sphere.
    static std::shared_ptr<engine::Mesh> SkyStars(const SkyLook& look);
    // Smooth vertex-coloured clouds on the inside of a sphere; only the triangles with cloud are kept.
    static std::shared_ptr<engine::Mesh> SkyClouds(const SkyLook& look);
    static float SkyCloudRadius(const SkyLook& look) { return look.radius * 1.12f; }

    // Small cubes of the given edge at the points, coloured in turn from colors, in one mesh.
    static std::shared_ptr<engine::Mesh> Studs(const std::vector<glm::vec3>& points, float edge,
                                               const std::vector<glm::vec4>& colors);

    // Appends part, placed by a matrix and painted in one colour.
    static void Append(engine::Mesh& into, const engine::Mesh& part, const glm::mat4& place, const glm::vec4& color);
    static void Paint(engine::Mesh& mesh, const glm::vec4& color);
};
