/*
 * Checks how lines and particle systems are turned into triangles in one shared vertex and index
 * array on the CPU, so no GL context is needed. Each Add call appends its geometry and returns the
 * range of indices it wrote; Join turns several ranges into one, and Clear empties both arrays.
 * The tests build components, add them, and inspect the arrays. Offsets and vertex numbers depend
 * on what was added before, so the order of calls within a test matters.
 */
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/gl/DynamicGeometry.h"
#include "fixture/EngineFixture.h"

#include <glm/gtc/epsilon.hpp>

using engine::DynamicGeometry;
using engine::DynamicRange;
using engine::DynamicVertex;

namespace {

bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

class DynamicGeometryTest : public EngineTest {
protected:
    // Checks that a range lies within the index array before reading through it, then that its
    // indices name existing vertices. A failed ASSERT leaves this helper, not the calling test.
    void ExpectIndicesInside(const DynamicRange& range) {
        ASSERT_LE(range.indexOffset + range.indexCount, geometry_.indices().size());
        for (uint32_t i = range.indexOffset; i < range.indexOffset + range.indexCount; ++i)
            EXPECT_LT(geometry_.indices()[i], geometry_.vertices().size());
    }
    // GoogleTest builds a new fixture object per test, so each test starts with empty arrays and
    // its first range begins at 0.
    DynamicGeometry geometry_;
};

TEST_F(DynamicGeometryTest, LineStripRunsItsTextureAlongTheLengthAndFacesTheCamera) {
    auto* line = engine::CreateObject("bolt")->AddComponent<engine::LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
    line->startWidth = 1.0f;
    line->endWidth = 3.0f;
    line->startColor = {1, 0, 0, 1};
    line->endColor = {0, 0, 1, 1};
    // The camera is right above a line that runs along x, so the strip has to widen along z to
    // face it.
    const glm::vec3 cameraPosition(2, 10, 0);
    const DynamicRange range = geometry_.AddLine(*line, cameraPosition, {0, 0, 1});
    EXPECT_EQ(range.indexCount, 2u * 2u * 3u);  // two segments of two triangles
    ExpectIndicesInside(range);
    const auto& v = geometry_.vertices();
    ASSERT_EQ(v.size(), 6u);
    // The points are at 0, 1 and 4, so the middle one is at 1 / 4 = 0.25 of the length, where
    // counting points would give 0.5.
    const float u[] = {0.0f, 0.25f, 1.0f};  // by length, not by point index
    for (int i = 0; i < 3; ++i) {
        // Each point yields two neighbouring vertices, one on either side of the line, with v 0
        // and 1.
        const DynamicVertex& a = v[2 * i];
        const DynamicVertex& b = v[2 * i + 1];
        EXPECT_NEAR(a.uv.x, u[i], 1e-5f);
        EXPECT_EQ(a.uv.y, 0.0f);
        EXPECT_EQ(b.uv.y, 1.0f);
        // The width runs from 1 to 3 along the length as well: 1, 1.5 and 3 at the three points.
        EXPECT_NEAR(glm::distance(a.position, b.position), 1.0f + 2.0f * u[i], 1e-4f);
        // Across the line and across the view: seen from above, the strip lies flat in the XZ plane.
        EXPECT_NEAR(a.position.y, 0.0f, 1e-4f);
        EXPECT_NEAR(a.position.x, b.position.x, 1e-4f);
    }
    EXPECT_EQ(v[0].color, glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(v[5].color, glm::u8vec4(0, 0, 255, 255));
}

TEST_F(DynamicGeometryTest, LocalLinesFollowTheirObjectAndShortLinesDrawNothing) {
    auto* line = engine::CreateObject("l")->AddComponent<engine::LineRenderer>();
    // Positions are now relative to the object, which stands at z = 5, so the strip must appear
    // there.
    line->useWorldSpace = false;
    line->GetObject()->transform().SetPosition({0, 0, 5});
    line->SetPositions({{0, 0, 0}, {0, 1, 0}});
    geometry_.AddLine(*line, {10, 0, 5}, {0, 1, 0});
    ASSERT_EQ(geometry_.vertices().size(), 4u);
    // The two vertices lie on opposite sides of the point, so their mean gives the centre of the
    // line whatever its width.
    EXPECT_NEAR((geometry_.vertices()[0].position.z + geometry_.vertices()[1].position.z) * 0.5f, 5.0f, 1e-4f);
    // A single point has no direction or length, so the line adds no indices.
    line->SetPositionCount(1);
    EXPECT_EQ(geometry_.AddLine(*line, {10, 0, 5}, {0, 1, 0}).indexCount, 0u);
}

TEST_F(DynamicGeometryTest, ParticlesBecomeScreenAlignedQuadsInWorldSpace) {
    auto* ps = engine::CreateObject("fx")->AddComponent<engine::ParticleSystem>();
    ps->GetObject()->transform().SetPosition({10, 0, 0});
    ps->simulationSpace = engine::SimulationSpace::Local;
    ps->shape = engine::ParticleShape::Sphere;
    // A sphere of radius 0 puts the three particles exactly at the object, which makes the corners
    // of the quads predictable.
    ps->radius = 0.0f;
    ps->startSize = 2.0f;
    ps->startColor = glm::vec4(0, 1, 0, 0.5f);
    ps->Emit(3);
    geometry_.AddLine(*engine::CreateObject("pad")->AddComponent<engine::LineRenderer>(), {}, {0, 1, 0});  // empty: nothing
    const glm::vec3 right(1, 0, 0), up(0, 0, 1);
    const DynamicRange range = geometry_.AddParticles(*ps, right, up);
    EXPECT_EQ(range.indexCount, 3u * 6u);
    ExpectIndicesInside(range);
    ASSERT_EQ(geometry_.vertices().size(), 12u);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (int k = 0; k < 4; ++k) {
        lo = glm::min(lo, geometry_.vertices()[k].position);
        hi = glm::max(hi, geometry_.vertices()[k].position);
        // Alpha 0.5 * 255 is 127.5 and is expected to round to 128.
        EXPECT_EQ(geometry_.vertices()[k].color, glm::u8vec4(0, 255, 0, 128));
    }
    // Size 2 means one unit either way from (10, 0, 0) along right and up, here the x and z axes.
    EXPECT_TRUE(Near(lo, {9, 0, -1}));
    EXPECT_TRUE(Near(hi, {11, 0, 1}));

    // A second batch goes after the first, and Clear starts over.
    const DynamicRange second = geometry_.AddParticles(*ps, right, up);
    EXPECT_EQ(second.indexOffset, range.indexOffset + range.indexCount);
    ExpectIndicesInside(second);
    geometry_.Clear();
    EXPECT_TRUE(geometry_.vertices().empty());
    EXPECT_TRUE(geometry_.indices().empty());
}

TEST_F(DynamicGeometryTest, JoinedRangesKeepTheirTrianglesInOrder) {
    auto* ps = engine::CreateObject("fx")->AddComponent<engine::ParticleSystem>();
    ps->Emit(2);
    const glm::vec3 right(1, 0, 0), up(0, 0, 1);
    const DynamicRange a = geometry_.AddParticles(*ps, right, up);
    const DynamicRange b = geometry_.AddParticles(*ps, right, up);
    const DynamicRange c = geometry_.AddParticles(*ps, right, up);
    // Two particles make 12 indices, so the ranges begin at 0, 12 and 24, and this is 36.
    const size_t before = geometry_.indices().size();

    const DynamicRange ab = geometry_.Join({a, b});
    EXPECT_EQ(ab.indexOffset, a.indexOffset) << "neighbours in the array are joined in place";
    EXPECT_EQ(ab.indexCount, a.indexCount + b.indexCount);
    EXPECT_EQ(geometry_.indices().size(), before);

    // c does not end where a begins, so the indices are copied to the end in the order asked for:
    // offset 36, the first 12 from c, the next 12 from a. Triangle order matters when blending.
    const DynamicRange ca = geometry_.Join({c, a});
    ASSERT_EQ(ca.indexCount, c.indexCount + a.indexCount);
    EXPECT_EQ(ca.indexOffset, before);
    ExpectIndicesInside(ca);
    const auto& idx = geometry_.indices();
    for (uint32_t i = 0; i < c.indexCount; ++i) EXPECT_EQ(idx[ca.indexOffset + i], idx[c.indexOffset + i]);
    for (uint32_t i = 0; i < a.indexCount; ++i) EXPECT_EQ(idx[ca.indexOffset + c.indexCount + i], idx[a.indexOffset + i]);
    EXPECT_EQ(geometry_.Join({}).indexCount, 0u);
}

}  // namespace
