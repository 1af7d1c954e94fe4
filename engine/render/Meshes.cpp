/*
 * Builds meshes from formulas and recomputes the normals of existing ones. The closed round shapes
 * pass their triangles through one helper that fixes the winding, so their index tables need no
 * particular order. The icosphere works on unit-length positions until a last step derives normals
 * and uvs and halves the size. Flat shading splits vertices, while smooth normals are summed over
 * shared ones, so the result of either depends on which triangles share an index.
 */
#include "engine/render/Meshes.h"

#include "engine/render/XorShift32.h"
#include "engine/resources/Asset.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace engine {

namespace {

constexpr int kMinSphereSegments = 3;
constexpr int kMaxSubdivisions   = 6;  // 81,920 triangles
constexpr float kStarMinSize     = 0.0044f;  // of the radius: 0.25 degrees
constexpr float kStarMaxSize     = 0.0088f;

std::shared_ptr<Mesh> NewMesh(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->SetName(name);
    return m;
}

// The result is not normalised: its length is twice the triangle's area. For (0,0,0), (0,1,0),
// (1,1,0) it is (0,0,-1), facing a viewer who looks along +z and sees the corners run clockwise.
glm::vec3 FaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // Clockwise seen from the front, in these axes, gives the front-facing cross product.
    return glm::cross(b - a, c - a);
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

// Adds a triangle of a closed shape around the origin, wound to face outwards.
void AddOutwardTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    // The sum of the corners points from the origin through the triangle's centre. A normal with a
    // negative dot product against it faces inwards, and swapping two corners turns it round. This
    // holds only while the origin is inside the shape.
    const glm::vec3 &pa = m.positions[a], &pb = m.positions[b], &pc = m.positions[c];
    if (glm::dot(FaceNormal(pa, pb, pc), pa + pb + pc) < 0.0f) std::swap(b, c);
    AddTriangle(m, a, b, c);
}

// Returns the vertex halfway along an edge, pushed out to the unit sphere. Neighbouring triangles
// walk their common edge in opposite directions, so the key is ordered: (7, 3) and (3, 7) find the
// same vertex and the surface stays joined.
uint32_t Midpoint(Mesh& m, std::map<std::pair<uint32_t, uint32_t>, uint32_t>& cache, uint32_t a, uint32_t b) {
    const auto key = std::minmax(a, b);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    m.positions.push_back(glm::normalize(m.positions[a] + m.positions[b]));
    const uint32_t index = static_cast<uint32_t>(m.positions.size() - 1);
    cache[key] = index;
    return index;
}

// Positions on the unit sphere become a sphere of diameter 1 with radial normals and spherical uvs.
void FinishUnitSphere(Mesh& m) {
    // Must come before the halving below, while each position still has length 1 and so equals its
    // normal.
    m.normals = m.positions;
    m.uvs.clear();
    // A point at +z gets u 0.5, one at +x 0.75, and the top gets v 1. The clamp matters because
    // rounding can leave n.y just above 1, where asin gives NaN.
    for (const glm::vec3& n : m.positions)
        m.uvs.push_back({0.5f + std::atan2(n.x, n.z) / glm::two_pi<float>(), 0.5f + std::asin(std::clamp(n.y, -1.0f, 1.0f)) / glm::pi<float>()});
    for (glm::vec3& p : m.positions) p *= 0.5f;
}

}  // namespace

std::shared_ptr<Mesh> Meshes::Cube() {
    auto m = NewMesh("Cube");
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // The top and bottom faces need another up vector, since a vertical one is parallel to
        // their normal and the cross product would be zero.
        const glm::vec3 up = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, n.y) : glm::vec3(0, 1, 0);
        // For the -z face this gives +x, so corner (0, 0) lands at (-0.5, -0.5, -0.5).
        const glm::vec3 right = glm::cross(n, up);  // seen from outside, so the face winds clockwise
        const glm::vec3 c = n * 0.5f;
        // Each face has four vertices of its own, 24 in all, because a shared corner could hold
        // only one normal.
        const uint32_t base = static_cast<uint32_t>(m->positions.size());
        const glm::vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (const glm::vec2& k : corners) {
            m->positions.push_back(c + right * (k.x - 0.5f) + up * (k.y - 0.5f));
            m->normals.push_back(n);
            m->uvs.push_back(k);
        }
        AddTriangle(*m, base, base + 1, base + 2);
        AddTriangle(*m, base, base + 2, base + 3);
    }
    return m;
}

std::shared_ptr<Mesh> Meshes::Quad() {
    auto m = NewMesh("Quad");
    const glm::vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const glm::vec2& k : corners) {
        m->positions.push_back({k.x - 0.5f, k.y - 0.5f, 0.0f});
        m->normals.push_back({0, 0, -1});
        m->uvs.push_back(k);
    }
    AddTriangle(*m, 0, 1, 2);
    AddTriangle(*m, 0, 2, 3);
    return m;
}

std::shared_ptr<Mesh> Meshes::Sphere(int segments) {
    auto m = NewMesh("Sphere");
    const int columns = std::max(kMinSphereSegments, segments);
    // At least two rows, so there is a ring between the poles; the default 24 columns give 12
    // rows.
    const int rows = std::max(2, columns / 2);
    for (int r = 0; r <= rows; ++r) {
        const float lat = glm::pi<float>() * (static_cast<float>(r) / rows - 0.5f);
        // The last column repeats the first one's positions with u 1 instead of 0. Without it the
        // final strip would run the texture backwards to 0.
        for (int c = 0; c <= columns; ++c) {
            const float lon = glm::two_pi<float>() * static_cast<float>(c) / columns;
            const glm::vec3 n(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
            m->positions.push_back(n * 0.5f);
            m->normals.push_back(n);
            m->uvs.push_back({static_cast<float>(c) / columns, static_cast<float>(r) / rows});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(columns + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rows); ++r)
        for (uint32_t c = 0; c < static_cast<uint32_t>(columns); ++c) {
            // a and b are neighbours in the lower row, with d and e above them. With 24 segments
            // the pole rules below leave 528 triangles out of 576.
            const uint32_t a = r * stride + c, b = a + 1, d = a + stride, e = d + 1;
            // Cells touching a pole have one triangle; the other would have no area.
            if (r + 1 < static_cast<uint32_t>(rows)) AddOutwardTriangle(*m, a, d, e);
            if (r > 0) AddOutwardTriangle(*m, a, e, b);
        }
    return m;
}

std::shared_ptr<Mesh> Meshes::Icosphere(int subdivisions) {
    auto m = NewMesh("Icosphere");
    // The golden ratio, about 1.618, which makes all 20 faces equilateral.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    const glm::vec3 corners[12] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                   {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (const glm::vec3& c : corners) m->positions.push_back(glm::normalize(c));
    const uint32_t faces[20][3] = {{0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                                   {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
                                   {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
    for (const auto& f : faces) AddOutwardTriangle(*m, f[0], f[1], f[2]);
    for (int s = 0; s < std::clamp(subdivisions, 0, kMaxSubdivisions); ++s) {
        // One pass only: its edges are all replaced by their halves, so no later pass looks them
        // up.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> cache;
        std::vector<uint32_t> old;
        // Takes the old triangles out so the new ones fill an empty list; the vertices stay and
        // are added to.
        old.swap(m->indices);
        for (size_t i = 0; i < old.size(); i += 3) {
            const uint32_t a = old[i], b = old[i + 1], c = old[i + 2];
            const uint32_t ab = Midpoint(*m, cache, a, b), bc = Midpoint(*m, cache, b, c), ca = Midpoint(*m, cache, c, a);
            // Three corner triangles and the middle one replace each old triangle. One pass turns
            // 20 faces and 12 vertices into 80 and 42.
            AddOutwardTriangle(*m, a, ab, ca);
            AddOutwardTriangle(*m, b, bc, ab);
            AddOutwardTriangle(*m, c, ca, bc);
            AddOutwardTriangle(*m, ab, bc, ca);
        }
    }
    // Has to follow the last split: Midpoint places vertices at radius 1, which would stick out of
    // a sphere already halved.
    FinishUnitSphere(*m);
    return m;
}

std::shared_ptr<Mesh> Meshes::StarField(int count, float radius, uint32_t seed) {
    auto m = NewMesh("StarField");
    XorShift32 rng(seed);
    for (int i = 0; i < count; ++i) {
        // Uniform height and angle spread the stars evenly over the sphere, without crowding at
        // the poles. Each star takes four numbers in a fixed order, so adding or moving a draw
        // changes the whole sky for a given seed.
        const float z = rng.Next() * 2.0f - 1.0f, phi = rng.Next() * glm::two_pi<float>();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const glm::vec3 d(r * std::cos(phi), r * std::sin(phi), z);
        // Switches axis when d is nearly vertical, where the cross product with up would be too
        // short to normalise reliably. u and v then span the plane touching the sphere at d.
        const glm::vec3 helper = std::abs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        const glm::vec3 u = glm::normalize(glm::cross(d, helper)), v = glm::cross(d, u);
        const float brightness = rng.Next();
        // Brighter stars are also larger: at radius 1000, brightness 0 gives a quad 4.4 wide and
        // brightness 1 gives 8.8.
        const float half = radius * glm::mix(kStarMinSize, kStarMaxSize, brightness) * 0.5f;
        const float level = 0.35f + 0.65f * brightness * brightness * brightness;  // mostly faint
        const float warm = (rng.Next() - 0.5f) * 0.3f;  // a little towards amber or towards blue
        // Red and blue move in opposite directions around green, capped at 1: level 1 with warm
        // 0.1 gives (1, 1, 0.9).
        const glm::vec4 color(std::min(1.0f, level * (1.0f + warm)), level, std::min(1.0f, level * (1.0f - warm)), 1.0f);
        const uint32_t base = static_cast<uint32_t>(m->positions.size());
        const glm::vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const glm::vec2& k : corners) {
            m->positions.push_back(d * radius + (u * k.x + v * k.y) * half);
            m->normals.push_back(-d);
            m->uvs.push_back((k + 1.0f) * 0.5f);
            m->colors.push_back(color);
        }
        // Facing the centre: wound clockwise as seen from there.
        const bool inward = glm::dot(FaceNormal(m->positions[base], m->positions[base + 1], m->positions[base + 2]), d) < 0.0f;
        // Exchanging the second and fourth corners reverses both triangles at once, as they share
        // the diagonal from base to base + 2.
        const uint32_t b = inward ? base + 1 : base + 3, c = inward ? base + 3 : base + 1;
        AddTriangle(*m, base, b, base + 2);
        AddTriangle(*m, base, base + 2, c);
    }
    return m;
}

void Meshes::FlatShade(Mesh& mesh) {
    Mesh flat;
    // Uvs and colours are carried over only when there is one per vertex; otherwise the result has
    // none.
    const bool hasUvs = mesh.uvs.size() == mesh.positions.size();
    const bool hasColors = mesh.colors.size() == mesh.positions.size();
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t tri[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
        // A triangle with an index out of range is dropped, not just left unshaded.
        if (std::max({tri[0], tri[1], tri[2]}) >= mesh.positions.size()) continue;
        const glm::vec3 n = FaceNormal(mesh.positions[tri[0]], mesh.positions[tri[1]], mesh.positions[tri[2]]);
        const float len = glm::length(n);
        for (uint32_t v : tri) {
            // Taken before the position is added, so it is the index of the vertex about to be
            // made.
            flat.indices.push_back(static_cast<uint32_t>(flat.positions.size()));
            flat.positions.push_back(mesh.positions[v]);
            // A triangle without area has no direction to normalise, so it gets straight up.
            flat.normals.push_back(len > 0.0f ? n / len : glm::vec3(0, 1, 0));
            if (hasUvs) flat.uvs.push_back(mesh.uvs[v]);
            if (hasColors) flat.colors.push_back(mesh.colors[v]);
        }
    }
    mesh.positions.swap(flat.positions);
    mesh.normals.swap(flat.normals);
    mesh.uvs.swap(flat.uvs);
    mesh.colors.swap(flat.colors);
    mesh.indices.swap(flat.indices);
    mesh.revision++;
}

void Meshes::ComputeNormals(Mesh& mesh) {
    // Vertices are not matched by position, so a mesh with split corners, such as Cube() or a
    // flat-shaded one, keeps its hard edges.
    mesh.normals.assign(mesh.positions.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (std::max({a, b, c}) >= mesh.positions.size()) continue;
        const glm::vec3 n = FaceNormal(mesh.positions[a], mesh.positions[b], mesh.positions[c]);  // length ~ area
        mesh.normals[a] += n;
        mesh.normals[b] += n;
        mesh.normals[c] += n;
    }
    for (glm::vec3& n : mesh.normals) {
        const float len = glm::length(n);
        // Up is the fallback for vertices that no valid triangle uses or whose face normals cancel
        // out.
        n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    }
    mesh.revision++;
}

}  // namespace engine
