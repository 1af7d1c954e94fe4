/*
 * Builds the game's models as triangle meshes from formulas, point tables and seeded noise. The
 * lathe, hull, bipyramid and star add facets that own their three vertices, turn each one away
 * from a point inside the solid and end in Finish for the flat shading. Rock instead displaces an
 * icosphere, flat-shades it and colours it last, because the colours need the final facets and
 * normals. Studs merges cubes through Append, which keeps normals and colours as long as the
 * positions so that a mesh can be extended repeatedly.
 */
#include "game/ModelMeshes.h"

#include "game/ProceduralNoise.h"

#include "engine/render/Meshes.h"
#include "engine/resources/Asset.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using engine::Mesh;

std::shared_ptr<Mesh> NewMesh(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->SetName(name);
    return m;
}

// Positions and colours grow together, so the returned index is valid in both arrays; normals are
// left to Finish.
uint32_t AddVertex(Mesh& m, const glm::vec3& p, const glm::vec4& color) {
    m.positions.push_back(p);
    m.colors.push_back(color);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

// A triangle wound so that its front faces away from `inside`.
void AddTriangleAwayFrom(Mesh& m, uint32_t a, uint32_t b, uint32_t c, const glm::vec3& inside) {
    // These references point into the positions array, so no vertex may be added while they are in
    // use.
    const glm::vec3 &pa = m.positions[a], &pb = m.positions[b], &pc = m.positions[c];
    const glm::vec3 front = glm::cross(pb - pa, pc - pa);
    // Outward is the direction from inside to the facet's centroid. With inside at the origin,
    // (1,0,0), (0,0,1), (0,1,0) has the front (-1,-1,-1), the dot product is -1, and b and c are
    // swapped.
    if (glm::dot(front, (pa + pb + pc) / 3.0f - inside) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A facet with its own vertices, so flat shading needs no further split.
void AddFacet(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color,
              const glm::vec3& inside) {
    // C++ leaves the order of the three AddVertex calls open, but each index still belongs to its
    // own corner and the winding is settled afterwards.
    AddTriangleAwayFrom(m, AddVertex(m, a, color), AddVertex(m, b, color), AddVertex(m, c, color), inside);
}

// Must come after the last facet, since normals made here do not cover vertices added later.
void Finish(Mesh& m) {
    engine::Meshes::FlatShade(m);
    m.revision++;
}

glm::vec4 Shade(const glm::vec3& color, float factor) { return {glm::clamp(color * factor, 0.0f, 1.0f), 1.0f}; }

}  // namespace

std::shared_ptr<Mesh> ModelMeshes::Rock(const RockLook& look) {
    auto m = engine::Meshes::Icosphere(look.subdivisions);
    m->SetName("Rock");
    constexpr float kLumpScale = 1.3f;  // lumps per unit of the direction
    for (glm::vec3& p : m->positions) {
        const glm::vec3 dir = glm::normalize(p);
        // The noise depends on the direction alone, so vertices that share a position move alike
        // and the surface stays closed.
        const float lump = ProceduralNoise::Fractal(dir * kLumpScale + 10.0f, 3, look.seed) * 2.0f - 1.0f;
        // With the default roughness of 0.25, a lump of 1 puts the vertex at radius 0.625 and a
        // lump of -1 at 0.375, before stretch scales the axes separately.
        p = dir * 0.5f * (1.0f + lump * look.roughness) * look.stretch;
    }
    // Each chip is a plane a little inside the surface; what lies beyond it is pressed onto it.
    for (int c = 0; c < look.chips; ++c) {
        auto h = [&](int k) { return ProceduralNoise::Hash(c, k, 99, look.seed) * 2.0f - 1.0f; };
        // The small offset keeps normalize from receiving a zero vector when the three components
        // are all 0.
        const glm::vec3 normal = glm::normalize(glm::vec3(h(0), h(1), h(2)) + glm::vec3(1e-3f));
        const float depth = 0.36f + 0.06f * h(3);
        // At depth 0.36, a vertex 0.5 along the normal moves back by 0.14, while one at 0.3 stays
        // put. This follows the stretch, so the depth is measured in the final proportions.
        for (glm::vec3& p : m->positions) p -= normal * std::max(0.0f, glm::dot(p, normal) - depth);
    }
    m->uvs.clear();
    m->normals.clear();
    engine::Meshes::FlatShade(*m);
    // Sized only after FlatShade, which may change the number of vertices.
    m->colors.resize(m->positions.size());
    for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
        const glm::vec3 centre = (m->positions[m->indices[i]] + m->positions[m->indices[i + 1]] + m->positions[m->indices[i + 2]]) / 3.0f;
        // From the facet's normal, so the triangles of one flat chip share their shade.
        const float grain = ProceduralNoise::Value(m->normals[m->indices[i]] * 5.0f + 3.0f, look.seed) * 2.0f - 1.0f;
        // Only values above 0.6 darken: 0.8 takes 0.2 off the brightness factor.
        const float crater = ProceduralNoise::Value(centre * 6.0f, look.seed + 17u);  // darker hollows
        const glm::vec4 c = Shade(look.color, 1.0f + grain * look.colorJitter - std::max(0.0f, crater - 0.6f));
        // One colour per facet relies on the facets no longer sharing vertices; otherwise the last
        // facet written would win.
        for (int k = 0; k < 3; ++k) m->colors[m->indices[i + k]] = c;
    }
    m->revision++;
    return m;
}

std::shared_ptr<Mesh> ModelMeshes::Lathe(const std::vector<glm::vec2>& profile, int segments, const glm::vec4& colorA,
                                         const glm::vec4& colorB) {
    auto m = NewMesh("Lathe");
    segments = std::max(3, segments);
    auto at = [&](const glm::vec2& rp, int s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        return glm::vec3(rp.x * std::sin(a), rp.y, rp.x * std::cos(a));
    };
    float meanHeight = 0.0f;
    for (const glm::vec2& rp : profile) meanHeight += rp.y / static_cast<float>(profile.size());
    // Used only to orient the facets, so a profile must leave each facet facing away from this
    // point on the axis.
    const glm::vec3 inside(0.0f, meanHeight, 0.0f);  // inside the solid for the profiles we turn
    // Written as i + 1 because size() is unsigned: an empty profile makes no bands instead of
    // wrapping around.
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int s = 0; s < segments; ++s) {
            // An odd number of segments puts two of colorA side by side: with 5, segments 4 and 0.
            const glm::vec4& color = (s % 2 == 0) ? colorA : colorB;
            const glm::vec3 a = at(profile[i], s), b = at(profile[i], s + 1);
            const glm::vec3 c = at(profile[i + 1], s), d = at(profile[i + 1], s + 1);
            // Each quad is split into two triangles. Where a ring has radius 0 its two points
            // coincide, so the triangle without area is skipped: (0,0), (1,1), (0,2) with 8
            // segments makes 16 facets.
            if (profile[i].x > 0.0f) AddFacet(*m, a, b, d, color, inside);
            if (profile[i + 1].x > 0.0f) AddFacet(*m, a, d, c, color, inside);
        }
    }
    Finish(*m);
    return m;
}

std::shared_ptr<Mesh> ModelMeshes::ArrowheadHull() {
    auto m = NewMesh("ArrowheadHull");
    // Outline seen from above, nose first, going round to the right.
    const glm::vec3 outline[] = {{0.0f, 0.0f, 1.15f},   {0.3f, 0.02f, 0.25f},  {0.95f, -0.04f, -0.8f},
                                 {0.5f, 0.0f, -0.58f},  {0.0f, 0.0f, -0.42f},  {-0.5f, 0.0f, -0.58f},
                                 {-0.95f, -0.04f, -0.8f}, {-0.3f, 0.02f, 0.25f}};
    const glm::vec3 ridge(0.0f, 0.34f, -0.18f), keel(0.0f, -0.16f, -0.12f);
    // Has to lie between keel and ridge, because it orients both the upper and the lower facets.
    const glm::vec3 inside(0.0f, 0.05f, -0.15f);
    const glm::vec4 light{0.82f, 0.85f, 0.9f, 1.0f}, mid{0.55f, 0.6f, 0.7f, 1.0f}, dark{0.25f, 0.27f, 0.33f, 1.0f};
    const glm::vec4 stripe{0.95f, 0.45f, 0.1f, 1.0f};
    const int n = static_cast<int>(std::size(outline));
    for (int i = 0; i < n; ++i) {
        const glm::vec3& a = outline[i];
        const glm::vec3& b = outline[(i + 1) % n];
        const bool leadingEdge = i == 0 || i == n - 1;  // the two faces either side of the nose
        AddFacet(*m, ridge, a, b, leadingEdge ? stripe : (i % 2 == 0 ? light : mid), inside);
        AddFacet(*m, keel, a, b, dark, inside);
    }
    Finish(*m);
    return m;
}

std::shared_ptr<Mesh> ModelMeshes::Bipyramid(int corners, float radius, float height, const glm::vec4& color) {
    auto m = NewMesh("Bipyramid");
    corners = std::max(3, corners);
    const glm::vec3 top(0.0f, height * 0.5f, 0.0f), bottom(0.0f, -height * 0.5f, 0.0f);
    for (int i = 0; i < corners; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(corners);
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(corners);
        const glm::vec3 p0(radius * std::sin(a0), 0.0f, radius * std::cos(a0));
        const glm::vec3 p1(radius * std::sin(a1), 0.0f, radius * std::cos(a1));
        AddFacet(*m, top, p0, p1, color, glm::vec3(0.0f));
        AddFacet(*m, bottom, p0, p1, color, glm::vec3(0.0f));
    }
    Finish(*m);
    return m;
}

std::shared_ptr<Mesh> ModelMeshes::Star4() {
    auto m = NewMesh("Star4");
    constexpr int kPoints = 4;
    constexpr float kTip = 0.5f, kWaist = 0.14f, kThick = 0.08f;
    const glm::vec4 white{1.0f};
    const glm::vec3 up(0.0f, kThick, 0.0f), down(0.0f, -kThick, 0.0f);
    for (int i = 0; i < kPoints * 2; ++i) {
        auto corner = [](int k) {
            // Even corners are the tips, odd ones the waists. corner(8) is a full turn and even,
            // so it closes the outline on corner(0).
            const float a = glm::two_pi<float>() * static_cast<float>(k) / (kPoints * 2);
            const float r = (k % 2 == 0) ? kTip : kWaist;
            return glm::vec3(r * std::sin(a), 0.0f, r * std::cos(a));
        };
        AddFacet(*m, up, corner(i), corner(i + 1), white, glm::vec3(0.0f));
        AddFacet(*m, down, corner(i), corner(i + 1), white, glm::vec3(0.0f));
    }
    Finish(*m);
    return m;
}

std::shared_ptr<Mesh> ModelMeshes::Studs(const std::vector<glm::vec3>& points, float edge, const std::vector<glm::vec4>& colors) {
    auto m = NewMesh("Studs");
    const auto cube = engine::Meshes::Cube();
    for (size_t i = 0; i < points.size(); ++i) {
        // Scales first and moves second, so edge does not scale the point's own coordinates.
        const glm::mat4 place = glm::scale(glm::translate(glm::mat4(1.0f), points[i]), glm::vec3(edge));
        // The empty check also avoids a modulo by 0. With three colours, the point at index 4
        // takes colors[1]. Append supplies the normals, so no Finish follows.
        Append(*m, *cube, place, colors.empty() ? glm::vec4(1.0f) : colors[i % colors.size()]);
    }
    return m;
}

void ModelMeshes::Append(Mesh& into, const Mesh& part, const glm::mat4& place, const glm::vec4& color) {
    // Taken before into grows, to shift the indices of part past the existing vertices. part must
    // be a different mesh, since the loop reads it while into grows.
    const uint32_t base = static_cast<uint32_t>(into.positions.size());
    // The inverse transpose keeps normals perpendicular under unequal scaling. It needs an
    // invertible matrix, so no axis may be scaled to 0.
    const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(place)));
    const bool hasNormals = part.normals.size() == part.positions.size();
    // Keep the attribute arrays aligned: a mesh either has an attribute for every vertex or none.
    const bool keepUvs = part.uvs.size() == part.positions.size() && into.uvs.size() == into.positions.size();
    // Vertices already present get their missing normals and colours first, or the appended values
    // would line up with the wrong vertices.
    if (into.normals.size() != into.positions.size()) engine::Meshes::ComputeNormals(into);
    if (into.colors.size() != into.positions.size()) into.colors.assign(into.positions.size(), glm::vec4(1.0f));
    for (size_t i = 0; i < part.positions.size(); ++i) {
        into.positions.push_back(glm::vec3(place * glm::vec4(part.positions[i], 1.0f)));
        into.normals.push_back(hasNormals ? glm::normalize(turn * part.normals[i]) : glm::vec3(0.0f, 1.0f, 0.0f));
        into.colors.push_back(color);
    }
    // An empty into passes the uv test, so the first part can bring its uvs. Once they are cleared
    // from a mesh with vertices, later calls fail the test and leave them out.
    if (keepUvs) into.uvs.insert(into.uvs.end(), part.uvs.begin(), part.uvs.end());
    else into.uvs.clear();
    for (uint32_t index : part.indices) into.indices.push_back(base + index);
    into.revision++;
}

void ModelMeshes::Paint(Mesh& mesh, const glm::vec4& color) {
    mesh.colors.assign(mesh.positions.size(), color);
    mesh.revision++;
}
