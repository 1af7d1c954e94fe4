/*
 * Covers how renderers hold materials, how they enter and leave the live lists, and how a line
 * manages its points. Objects are created through the engine fixture, and the tests then compare
 * what the getters return after each change. Material ownership is the subtle part: reading
 * material() changes the renderer, whereas sharedMaterial() merely reports what it holds.
 */
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Asset.h"
#include "fixture/EngineFixture.h"

#include <memory>

using engine::Material;
using engine::MeshRenderer;

namespace {

using MeshRendererTest = EngineTest;

// Two renderers start from one material. The first call to material() on one of them makes a
// private copy, and edits to that copy must reach neither the shared material nor the other
// renderer.
TEST_F(MeshRendererTest, MaterialCopiesTheSharedOneOnceAndLeavesItAlone) {
    auto shared = std::make_shared<Material>();
    shared->SetName("Rock");
    shared->color = {0.2f, 0.3f, 0.4f, 1.0f};
    auto* a = engine::CreateObject("a")->AddComponent<MeshRenderer>();
    auto* b = engine::CreateObject("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    const std::shared_ptr<Material> own = a->material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared);
    EXPECT_NE(own->uid(), shared->uid());  // GPU caches see a new asset
    EXPECT_EQ(own->color, shared->color);
    EXPECT_EQ(own->name(), "Rock (Instance)");
    EXPECT_EQ(a->sharedMaterial(), own);   // the copy replaced the shared one
    EXPECT_EQ(a->material(), own);         // and later calls keep it

    own->color = {1, 0, 0, 1};
    own->tintColor = {0, 1, 0, 1};
    EXPECT_EQ(shared->color, glm::vec4(0.2f, 0.3f, 0.4f, 1.0f));
    EXPECT_EQ(b->sharedMaterial(), shared);

    // Sharing again drops the own copy; the next material() copies anew.
    a->SetSharedMaterial(shared);
    // Pointer identity matters here: a renderer that still held its earlier copy would go on
    // drawing the red set above.
    EXPECT_EQ(a->sharedMaterial(), shared);
    const std::shared_ptr<Material> second = a->material();
    EXPECT_NE(second, own);
    EXPECT_NE(second, shared);
    EXPECT_EQ(second->color, shared->color);
}

TEST_F(MeshRendererTest, MaterialWithoutSharedOneIsADefault) {
    auto* r = engine::CreateObject("r")->AddComponent<MeshRenderer>();
    // Has to be read before the first material() call, which creates a default and stores it in
    // the renderer.
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    ASSERT_TRUE(r->material());
    EXPECT_EQ(r->material()->shader, "standard");
    EXPECT_EQ(r->sharedMaterial(), r->material());
}

TEST_F(MeshRendererTest, LiveListsFollowEnabledAndActive) {
    auto* r = engine::CreateObject("r")->AddComponent<MeshRenderer>();
    auto* line = engine::CreateObject("l")->AddComponent<engine::LineRenderer>();
    // Generic over list and item, so one lambda serves both the mesh renderer list and the line
    // list.
    auto contains = [](const auto& list, const auto* item) { return std::find(list.begin(), list.end(), item) != list.end(); };
    EXPECT_TRUE(contains(MeshRenderer::AllRenderers(), r));
    r->SetEnabled(false);
    EXPECT_FALSE(contains(MeshRenderer::AllRenderers(), r));
    r->SetEnabled(true);
    line->GetObject()->SetActive(false);
    EXPECT_FALSE(contains(engine::LineRenderer::AllLines(), line));
    engine::Destroy(r->GetObject());
    // The list is read after a frame has run, not straight after Destroy. It can be expected empty
    // because r is the sole MeshRenderer made in this test.
    RunFrames(1);
    EXPECT_TRUE(MeshRenderer::AllRenderers().empty());
}

TEST_F(MeshRendererTest, LinePositionsResizeAndIgnoreOutOfRange) {
    auto* line = engine::CreateObject("l")->AddComponent<engine::LineRenderer>();
    EXPECT_EQ(line->positionCount(), 0);
    line->SetPositionCount(3);
    line->SetPosition(1, {1, 2, 3});
    // With three points the valid indices are 0 to 2, so 3 is the first one past the end. Both bad
    // writes must leave the points and the count unchanged.
    line->SetPosition(3, {9, 9, 9});
    line->SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(line->positions(), (std::vector<glm::vec3>{{0, 0, 0}, {1, 2, 3}, {0, 0, 0}}));
    EXPECT_EQ(line->GetPosition(7), glm::vec3(0.0f));
    line->SetPositions({{1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(line->positionCount(), 2);
    // A negative count is treated as zero and empties the line.
    line->SetPositionCount(-4);
    EXPECT_EQ(line->positionCount(), 0);
    ASSERT_TRUE(line->material);
    EXPECT_EQ(line->material->blend, engine::BlendMode::Additive);
}

}  // namespace
