/*
 * Checks the built-in mesh makers geometrically rather than against stored vertex lists. Two small
 * helpers fetch triangle corners and compute the front direction, and the tests use the sign of
 * dot products to tell whether faces and normals look the right way. Counts, sizes, flat shading,
 * recomputed normals and the seeded star field are verified on freshly made meshes, so changing
 * one in place does not affect another test.
 */
#include "engine/render/Meshes.h"
#include "engine/resources/Asset.h"

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include <cmath>
#include <functional>

using engine::Mesh;
using engine::Meshes;

namespace {

glm::vec3 Corner(const Mesh& m, size_t i) { return m.positions[m.indices[i]]; }
// The result points to the side from which a, b, c run clockwise, in axes with x right, y up and z
// forward. For (0,0,0), (0,1,0), (1,0,0) it is (0,0,-1), towards a viewer on the -z side. It is
// not normalised: its length is twice the triangle's area.
glm::vec3 Front(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) { return glm::cross(b - a, c - a); }

// Every triangle of a closed shape around the origin winds clockwise seen from outside.
void ExpectOutwardWinding(const Mesh& m) {
    // Whole triangles only, or the loop would read past the last index.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3 a = Corner(m, i), b = Corner(m, i + 1), c = Corner(m, i + 2);
        // a + b + c is three times the centroid, and only the sign counts, so the division is
        // skipped. A triangle of zero area gives 0 and fails too, which also rules out collapsed
        // triangles at a sphere's poles.
        EXPECT_GT(glm::dot(Front(a, b, c), a + b + c), 0.0f) << "triangle " << i / 3 << " of " << m.name();
    }
}

TEST(MeshesTest, ClosedShapesWindOutwardsWithUnitNormals) {
    const std::function<std::shared_ptr<Mesh>()> makers[] = {
        [] { return Meshes::Cube(); }, [] { return Meshes::Sphere(12); }, [] { return Meshes::Icosphere(0); },
        [] { return Meshes::Icosphere(2); }};
    for (const auto& make : makers) {
        const auto m = make();
        ExpectOutwardWinding(*m);
        ASSERT_EQ(m->normals.size(), m->positions.size());
        ASSERT_EQ(m->uvs.size(), m->positions.size());
        for (size_t i = 0; i < m->positions.size(); ++i) {
            EXPECT_NEAR(glm::length(m->normals[i]), 1.0f, 1e-4f);
            EXPECT_GT(glm::dot(m->normals[i], m->positions[i]), 0.0f);  // pointing outwards
        }
    }
}

TEST(MeshesTest, SizesAndCounts) {
    // Half the space diagonal of a cube with side 1, about 0.866.
    EXPECT_NEAR(Meshes::Cube()->BoundingRadius(), std::sqrt(3.0f) / 2, 1e-5f);
    EXPECT_EQ(Meshes::Cube()->indices.size(), 36u);
    for (int s = 0; s <= 3; ++s) {
        const auto ico = Meshes::Icosphere(s);
        // Each subdivision splits a triangle into four, so level 3 has 20 * 64 = 1280 triangles
        // and 3840 indices.
        EXPECT_EQ(ico->indices.size(), 3u * 20u * static_cast<size_t>(std::pow(4, s)));
        for (const glm::vec3& p : ico->positions) EXPECT_NEAR(glm::length(p), 0.5f, 1e-5f);
    }
    const auto quad = Meshes::Quad();
    ASSERT_EQ(quad->indices.size(), 6u);
    for (size_t i = 0; i < 6; i += 3)  // facing -z: towards a camera that looks along +z
        EXPECT_LT(glm::normalize(Front(Corner(*quad, i), Corner(*quad, i + 1), Corner(*quad, i + 2))).z, -0.99f);
}

TEST(MeshesTest, FlatShadeGivesEveryTriangleItsOwnFaceNormal) {
    auto m = Meshes::Icosphere(1);
    const size_t triangles = m->indices.size() / 3;
    const uint32_t revision = m->revision;
    // A vertex holds one normal, so faces with different normals cannot share corners. The 80
    // triangles of level 1 therefore become 240 vertices.
    Meshes::FlatShade(*m);
    EXPECT_EQ(m->positions.size(), triangles * 3);
    EXPECT_EQ(m->uvs.size(), triangles * 3);
    EXPECT_GT(m->revision, revision);
    for (size_t i = 0; i < m->indices.size(); i += 3) {
        const glm::vec3 face = glm::normalize(Front(Corner(*m, i), Corner(*m, i + 1), Corner(*m, i + 2)));
        for (size_t k = 0; k < 3; ++k) EXPECT_TRUE(glm::all(glm::epsilonEqual(m->normals[m->indices[i + k]], face, 1e-4f)));
    }
}

TEST(MeshesTest, ComputeNormalsAveragesFacesAndSkipsBadIndices) {
    auto m = Meshes::Icosphere(2);
    // Emptied first so that the maker's own normals cannot satisfy the checks below.
    m->normals.clear();
    m->indices.push_back(0);
    m->indices.push_back(1);
    // Level 2 has 320 triangles, at most 960 distinct corners, so 9999 is out of range. Indices 0
    // and 1 are valid, and their normals must not be bent by the rejected triangle.
    m->indices.push_back(9999);  // a broken triangle is ignored
    Meshes::ComputeNormals(*m);
    ASSERT_EQ(m->normals.size(), m->positions.size());
    for (size_t i = 0; i < m->positions.size(); ++i)
        EXPECT_GT(glm::dot(m->normals[i], glm::normalize(m->positions[i])), 0.98f);  // close to radial
}

TEST(MeshesTest, StarFieldQuadsSitOnTheSphereFacingItsCentre) {
    const auto stars = Meshes::StarField(100, 50.0f, 3);
    ASSERT_EQ(stars->positions.size(), 400u);
    ASSERT_EQ(stars->indices.size(), 600u);
    ASSERT_EQ(stars->colors.size(), 400u);
    // The quads are flat, so their corners cannot all lie exactly on the curved sphere; the
    // tolerance is one percent of the radius.
    for (const glm::vec3& p : stars->positions) EXPECT_NEAR(glm::length(p), 50.0f, 0.5f);
    for (size_t i = 0; i < stars->indices.size(); i += 3) {
        const glm::vec3 a = Corner(*stars, i), b = Corner(*stars, i + 1), c = Corner(*stars, i + 2);
        // The same product as for closed shapes, with the sign reversed because these are viewed
        // from inside.
        EXPECT_LT(glm::dot(Front(a, b, c), a + b + c), 0.0f);  // the front looks inwards
    }
    EXPECT_EQ(Meshes::StarField(100, 50.0f, 3)->positions, stars->positions);  // the seed decides
    EXPECT_NE(Meshes::StarField(100, 50.0f, 4)->positions, stars->positions);
}

}  // namespace
