#include "CampaignFixture.h"

#include "engine/render/ParticleSystem.h"

namespace {

using Status = Warpgate::Status;

// A ship and a gate at the origin of a quiet play plane, inside a sector of a campaign. Each frame
// the ship is put back where the case wants it, standing still, so only the gate's rules move it.
class WarpgateTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        PlayInFirstSector();
        gate = Warpgate::Create();
        gate->transform().SetPosition(glm::vec3(0.0f));
        gateRef = gate;
            STATE::ships = 0;
    }
    // Frames with the ship held at a distance from the gate (and a height), thrusting or coasting.
    // Returns false when the gate warped.
    bool Hold(int frames, float distance, bool thrust, float height = 0.0f) {
        for (int i = 0; i < frames; ++i) {
            if (!gateRef.Get()) return false;
            if (PlayerController1* ship = Ship()) {
                ship->transform().SetPosition({distance, height, 0.0f});
                ship->velocity = glm::vec3(0.0f);
            }
            STATE::CommandedThrust = thrust ? 1.0f : 0.0f;
            RunFrames(1);
            if (!gateRef.Get()) return false;
        }
        return true;
    }
    // Which frame first passes 0.5 s of coasting depends on how the steps add up, so timers are compared
    // to within two frames and a half (the rules' alternatives differ by far more).
    static constexpr float kTimerTolerance = 2.5f / 60.0f;
    Warpgate* gate = nullptr;
    engine::Ref<Warpgate> gateRef;
};

TEST_F(WarpgateTest, MadeFromItsTemplateWithTheRingSizedAndTheFlowOff) {
    EXPECT_EQ(gate->GetObject()->name(), "Warpgate_prefab");
    ASSERT_TRUE(gate->psRing);
    ASSERT_TRUE(gate->psFlow);
    EXPECT_FLOAT_EQ(gate->psRing->radius, Warpgate::CircleRadius);
    EXPECT_EQ(gate->psFlow->GetObject()->parent(), gate->psRing->GetObject()->parent());
    EXPECT_FLOAT_EQ(gate->psFlow->startSpeed.min, -2.0f) << "the flow runs inward";
    EXPECT_EQ(gate->psFlow->startColor.min, glm::vec4(0.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(gate->psFlow->forceOverLifetime, glm::vec3(0.0f, 0.0f, -2.0f));
    EXPECT_EQ(gate->status(), Status::OFF);
    EXPECT_FALSE(gate->psFlow->emissionEnabled);
}

TEST_F(WarpgateTest, TheCircleIsMeasuredInThePlane) {
    struct Case { float distance, height; Status status; };
    for (const Case c : {Case{4.9f, 0.0f, Status::ACTIVE}, Case{4.9f, 30.0f, Status::ACTIVE}, Case{4.9f, -8.0f, Status::ACTIVE},
                         Case{5.0f, 0.0f, Status::OFF}, Case{7.0f, 0.0f, Status::OFF}}) {
        ASSERT_TRUE(Hold(1, c.distance, false, c.height));
        EXPECT_EQ(gate->status(), c.status) << c.distance << " at height " << c.height;
        EXPECT_EQ(gate->psFlow->emissionEnabled, c.status == Status::ACTIVE) << "the flow shows exactly while ACTIVE";
    }
}

// One journey through the gate's rules at 60 frames a second; the timers after each step.
TEST_F(WarpgateTest, StatusesAndTimersFollowThrustingCoastingAndLeaving) {
    struct Step { const char* what; int frames; float distance; bool thrust; Status status; float warp, attract; };
    const Step steps[] = {
        {"outside", 10, 8.0f, false, Status::OFF, 0.0f, 0.0f},
        {"coasting in, not yet pulled", 24, 2.0f, false, Status::ACTIVE, 0.0f, 24 / 60.0f},
        {"pulled from 0.5 s on", 36, 2.0f, false, Status::ATTRACT, 30 / 60.0f, 1.0f},
        {"thrusting: the pull restarts, the warp count stays", 6, 2.0f, true, Status::ACTIVE, 30 / 60.0f, 0.0f},
        {"coasting again, below 0.5 s", 21, 2.0f, false, Status::ACTIVE, 30 / 60.0f, 21 / 60.0f},
        {"pulled again", 60, 2.0f, false, Status::ATTRACT, 81 / 60.0f, 81 / 60.0f},
        {"out of the circle: the warp count restarts", 1, 6.0f, false, Status::OFF, 0.0f, 81 / 60.0f},
        {"back in: pulled at once", 1, 2.0f, false, Status::ATTRACT, 1 / 60.0f, 82 / 60.0f},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(Hold(s.frames, s.distance, s.thrust)) << s.what << ": warped too early";
        EXPECT_EQ(gate->status(), s.status) << s.what;
        EXPECT_NEAR(gate->warpCountupTimer, s.warp, kTimerTolerance) << s.what;
        EXPECT_NEAR(gate->attractCountupTimer, s.attract, kTimerTolerance) << s.what;
    }
    // The warp: 2 s of counted pull in all, 119 more frames.
    EXPECT_TRUE(Hold(117, 2.0f, false)) << "not before the count reaches 2 s";
    EXPECT_FALSE(Hold(4, 2.0f, false)) << "the warp";
}

TEST_F(WarpgateTest, TheQuickestWarpTakesTwoAndAHalfSecondsOfCoasting) {
    int frames = 0;
    while (Hold(1, 3.0f, false) && frames < 600) ++frames;
    EXPECT_GE(frames + 1, 149);
    EXPECT_LE(frames + 1, 152);
    EXPECT_EQ(STATE::ships, 1) << "the warp gives the ship back";
    RunFrames(1);
    EXPECT_EQ(Gate(), nullptr);
    EXPECT_EQ(LiveSectorControllers(), 0);
    EXPECT_EQ(ActiveScene(), SkarversGameController::s_GalaxyOverlayScene);
    EXPECT_EQ(SkarversGameController::warps, 1);
}

TEST_F(WarpgateTest, ThrustingInsideNeverWarps) {
    ASSERT_TRUE(Hold(600, 2.0f, true));
    EXPECT_EQ(gate->status(), Status::ACTIVE);
    EXPECT_EQ(gate->attractCountupTimer, 0.0f);
}

TEST_F(WarpgateTest, ThePullDrawsTheShipInAlongThePlaneAndGrowsOverASecond) {
    ASSERT_TRUE(Hold(40, 3.0f, false));  // attracted for a few frames
    auto pullOneFrame = [&] {
        Ship()->transform().SetPosition({3.0f, 2.0f, 0.0f});
        Ship()->velocity = glm::vec3(0.0f);
        RunFrames(1);
        return Ship()->velocity;
    };
    const glm::vec3 early = pullOneFrame();
    EXPECT_LT(early.x, 0.0f) << "toward the gate";
    EXPECT_NEAR(early.y, 0.0f, 1e-6f) << "no pull in height";
    RunFrames(60);
    ASSERT_TRUE(Gate());
    const glm::vec3 full = pullOneFrame();
    EXPECT_LT(full.x, early.x * 2.0f) << "the pull reaches full strength after a second";
}

TEST_F(WarpgateTest, ShortFramesAndPauseLeaveTheGateAlone) {
    for (float scale : {0.5f, 0.0f}) {  // 1/120 s steps, then paused
        engine::Time::SetTimeScale(scale);
        ASSERT_TRUE(Hold(400, 2.0f, false)) << scale;
        EXPECT_EQ(gate->status(), Status::OFF) << scale;
        EXPECT_EQ(gate->attractCountupTimer, 0.0f) << scale;
    }
}

TEST_F(WarpgateTest, NoShipOrAPhasedShipTurnsTheGateOff) {
    ASSERT_TRUE(Hold(40, 2.0f, false));
    ASSERT_EQ(gate->status(), Status::ATTRACT);
    Ship()->GetObject()->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(gate->status(), Status::OFF);
    EXPECT_EQ(gate->warpCountupTimer, 0.0f);
}

TEST_F(WarpgateTest, ItWrapsAroundThePlayAreaLikeEverythingElse) {
    const glm::vec3 beyond = PlaneOfActionManager::EXTRA(PlaneOfActionManager::o3LR, STATE::ExtraPercentageForLargeWrap) +
                             glm::vec3(1.0f, 0.0f, 0.0f);
    gate->transform().SetPosition(beyond);
    RunFrames(1);
    EXPECT_LT(gate->transform().position().x, 0.0f) << "over to the other side";
}

}  // namespace
