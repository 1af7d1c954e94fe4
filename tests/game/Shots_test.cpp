/*
 * Makes shots directly through MakeShot, without the ship firing them, and checks how many may
 * exist, how long and how far they fly, and how they look. The limit and the removal rule depend
 * on the view mode, so a test picks its view with Build before it makes shots. Most shots are left
 * motionless, so that their place or number decides their fate and not their flight.
 */
#include "tests/game/WorldFixture.h"

#include "game/Shottype1Shimmerer.h"
#include "game/ShotTypeElectroArc.h"
#include "game/TTL.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace {

class ShotsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        STATE::InitGame();
    }
    void Build(ZunnViewMode view) {
        // The mode must be set before the world is built, because the camera is attached according
        // to it.
        SETTINGS::SetzunnViewMode(view);
        BuildBareWorld();
        KeepWaveGoingFromAfar();
        BringInShip();
    }
    static std::vector<engine::ObjectRef> FireStill(int n) {
        std::vector<engine::ObjectRef> made;
        for (int i = 0; i < n; ++i) {
            ShotController* shot = MakeShot({static_cast<float>(i), 0.0f, 3.0f});
            // A refused shot is null and becomes an empty reference, so positions in the result
            // still match the order of the calls.
            made.push_back(shot ? shot->GetObject() : engine::ObjectRef());
        }
        return made;
    }
};

TEST_F(ShotsTest, BasicViewRefusesShotsBeyondTheLimitUntilOneIsGone) {
    Build(ZunnViewMode::BASIC);
    const auto shots = FireStill(3);
    RunFrames(1);
    EXPECT_EQ(MakeShot({0, 0, 3}), nullptr);
    EXPECT_EQ(STATE::cs_thisgame().shots_fired, 3) << "a refused shot counts nothing";
    // Frees one of the three places, and the frame after it lets the shot leave the list before
    // the next attempt.
    engine::Destroy(shots[0].Get());
    RunFrames(1);
    EXPECT_NE(MakeShot({0, 0, 3}), nullptr);
    EXPECT_EQ(STATE::cs_thisgame().shots_fired, 4);
}

TEST_F(ShotsTest, ThirdPersonViewRetiresTheOldestShotForANewOne) {
    Build(ZunnViewMode::THIRD);
    std::vector<engine::ObjectRef> shots;
    for (int i = 0; i < 4; ++i) {  // made one frame apart, so their ages differ
        shots.push_back(MakeShot({static_cast<float>(i), 0.0f, 3.0f})->GetObject());
        RunFrames(1);
    }
    // Four shots are the limit in this view. The fifth is still made, and the one from i = 0 is
    // given up for it.
    ShotController* fifth = MakeShot({9, 0, 3});
    ASSERT_NE(fifth, nullptr);
    RunFrames(1);
    EXPECT_FALSE(shots[0]) << "the oldest made way";
    std::vector<engine::Object*> listed;
    for (const auto& ref : *InteractionManager::shots) listed.push_back(ref->GetObject());
    // The retired shot has to leave the list as well, or there would be five entries.
    EXPECT_EQ(listed.size(), 4u);
    for (int i = 1; i < 4; ++i) EXPECT_NE(std::find(listed.begin(), listed.end(), shots[i].Get()), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), fifth->GetObject()), listed.end());
    EXPECT_EQ(STATE::cs_thisgame().shots_fired, 5);
}

TEST_F(ShotsTest, AShotFlysTwentyUnitsASecondAndLivesTwoSeconds) {
    Build(ZunnViewMode::THIRD);  // no visibility limit, and 40 units stay within 50 of the ship
    engine::ObjectRef shot = MakeShot(glm::vec3(0.0f), {0.0f, 0.0f, 20.0f})->GetObject();
    // 60 frames are one second and 20 units. The later runs bring the total to 117 frames, or 1.95
    // seconds, and then 123, or 2.05, on either side of the two-second life.
    RunFrames(60);
    ASSERT_TRUE(shot);
    EXPECT_NEAR(shot->transform().position().z, 20.0f, 0.01f);
    RunFrames(57);
    EXPECT_TRUE(shot) << "alive at 1.95 s";
    RunFrames(6);
    EXPECT_FALSE(shot) << "gone after 2.0 s";
}

TEST_F(ShotsTest, ThirdPersonShotsFarFromTheShipAreRemoved) {
    Build(ZunnViewMode::THIRD);
    // The ship stands at the origin, so these two lie one unit inside and one unit outside the
    // distance of 50. Neither moves, and two frames are far too short for age to matter.
    engine::ObjectRef near = MakeShot({0, 0, 49.0f})->GetObject();
    engine::ObjectRef far = MakeShot({0, 0, 51.0f})->GetObject();
    RunFrames(2);
    EXPECT_TRUE(near);
    EXPECT_FALSE(far);
}

TEST_F(ShotsTest, BasicShotsLeavingTheVisibleRegionAreRemoved) {
    Build(ZunnViewMode::BASIC);
    const float top = PlaneOfActionManager::v3UL().z;
    // 1.1 and 1.3 beyond the upper border lie just inside and just outside the margin.
    engine::ObjectRef inside = MakeShot({0, 0, top + 1.1f})->GetObject();
    engine::ObjectRef outside = MakeShot({0, 0, top + 1.3f})->GetObject();
    RunFrames(2);
    EXPECT_TRUE(inside) << "within the 1.2 margin";
    EXPECT_FALSE(outside);
}

TEST_F(ShotsTest, WithoutAWorldManagerShotsAreNotLimited) {
    // Build is not called here, so there is no manager to hold a limit. Five is more than either
    // view would allow at this shot level.
    for (int i = 0; i < 5; ++i) EXPECT_NE(MakeShot({0, 0, 0}), nullptr);
}

TEST_F(ShotsTest, ShotLooksShimmerAndArc) {
    Build(ZunnViewMode::THIRD);
    ShotController* shot = MakeShot(glm::vec3(0.0f), {0.0f, 0.0f, 20.0f});
    engine::Object* object = shot->GetObject();
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    object->AddComponent<Shottype1Shimmerer>();
    auto* arc = object->AddComponent<ShotTypeElectroArc>();
    RunFrames(31);
    const glm::vec4 c = renderer->material()->color;
    // Red, green and blue only; the alpha value is left unchecked.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(c[i], 0.333f - 1e-3f);
        EXPECT_LE(c[i], 1.0f);
    }
    engine::LineRenderer* line = arc->LRLightningBolt.Get();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->enabled());
    ASSERT_EQ(line->positionCount(), 4);
    // After half a second the outer points spread to either side of the shot's path, symmetrically.
    const float z = object->transform().position().z;
    EXPECT_LT(line->GetPosition(0).x, -0.5f);
    // Points 0 and 3 are the outer pair, 1 and 2 the inner one. The shot flies along x = 0, so
    // mirrored points have opposite x values.
    EXPECT_NEAR(line->GetPosition(0).x, -line->GetPosition(3).x, 1e-3f);
    EXPECT_NEAR(line->GetPosition(1).x, -line->GetPosition(2).x, 1e-3f);
    EXPECT_LT(line->GetPosition(0).z, z) << "turned points fall behind the shot";
    EXPECT_GE(line->startWidth, 0.4f - 1e-4f);
    EXPECT_LE(line->startWidth, 0.8f + 1e-4f);
    // Taken before the hit, since the raw pointers are no longer valid after the next frame.
    const engine::ObjectRef ref = object;
    arc->YouHitATarget();
    RunFrames(1);
    EXPECT_FALSE(ref);
}

}  // namespace
