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
        glm::vec3 color{0.45f, 0.38f, 0.32f};
        float     colorJitter = 0.08f;      // per-facet brightness variation
    };
    // A lumpy, chipped, flat-shaded icosphere of diameter about 1.
    static std::shared_ptr<engine::Mesh> Rock(const RockLook& look);

    // A solid of revolution about y: profile points (radius, height) from bottom to top; the facets of
    // alternate segments take the two colours.
    static std::shared_ptr<engine::Mesh> Lathe(const std::vector<glm::vec2>& profile, int segments,
                                               const glm::vec4& colorA, const glm::vec4& colorB);
    // The player's arrowhead hull, nose along +z, about 2.1 long and 1.9 wide.
    static std::shared_ptr<engine::Mesh> ArrowheadHull();
    // A double pyramid over a regular polygon: corners in the XZ plane, tips along +-y.
    static std::shared_ptr<engine::Mesh> Bipyramid(int corners, float radius, float height, const glm::vec4& color);
    // A four-pointed star lying in the XZ plane, slightly thick, about 1 across.
    static std::shared_ptr<engine::Mesh> Star4();
    // Small cubes of the given edge at the points, coloured in turn from colors, in one mesh.
    static std::shared_ptr<engine::Mesh> Studs(const std::vector<glm::vec3>& points, float edge,
                                               const std::vector<glm::vec4>& colors);

    // Appends part, placed by a matrix and painted in one colour.
    static void Append(engine::Mesh& into, const engine::Mesh& part, const glm::mat4& place, const glm::vec4& color);
    static void Paint(engine::Mesh& mesh, const glm::vec4& color);
};
