/*
 * Steps the game through fixed-length frames and checks its short-lived visual effects: when they
 * appear, how they look and when they go. Most tests set the static game state that an effect
 * reads (STATE or PlayerController1), advance frames or call the effect's update directly, then
 * inspect its transform, renderer or material. Because that state is static, its values must be
 * set before the update that is to see them. Lifetimes are counted in frames, with a margin where
 * float rounding can shift the end by one.
 */
#include "PlaneFixture.h"
#include "WorldFixture.h"

#include "game/EnginePlasmaController.h"
#include "game/ExplosionFactory.h"
#include "game/PhazeController.h"
#include "game/PlayerController1.h"
#include "game/PlayerShieldSparkleController.h"
#include "game/SparkController1.h"
#include "game/TTL.h"

#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <string>

namespace {

using EffectsTest = PlayPlaneTest;

class TTLTest : public EffectsTest {
protected:
    // Sets the limit before the object's first frame and returns the number of frames it lived.
    // The cap of 1000 keeps a limit that never takes effect from hanging the test.
    int LifeInFrames(float agelimit) {
        engine::Object* o = engine::CreateObject("short-lived");
        o->AddComponent<TTL>()->agelimit = agelimit;
        return FramesUntilGone(o, 1000);
    }
};

TEST_F(TTLTest, RemovesOnTheFirstFrameTheAgeExceedsTheLimit) {
    // The age after n frames, summed exactly as the component sums it.
    float ageAfter30 = 0.0f;
    // Adding the step 30 times in float can differ from 30 * kStep in the last bits. Only the same
    // additions in the same order give exact equality with the component's age.
    for (int i = 0; i < 30; ++i) ageAfter30 += kStep;
    // After 30 frames the age equals the limit and the object stays; frame 31 is the first to
    // exceed it. By the same rule one second, or 60 frames, ends at about 61.
    EXPECT_EQ(LifeInFrames(ageAfter30), 31) << "equality keeps it";
    EXPECT_NEAR(LifeInFrames(0.0f), 61, 1) << "an unset limit means one second";
    EXPECT_NEAR(LifeInFrames(TTL::kDefaultAgeLimit), 121, 1) << "the default is two seconds";
}

TEST_F(TTLTest, StopsAgeingWhileTheClockIsStopped) {
    engine::Object* o = engine::CreateObject("paused");
    auto* ttl = o->AddComponent<TTL>();
    engine::Time::SetTimeScale(0.0f);
    // Five seconds is well past the default limit of two, so ageing on real time would have
    // removed the object.
    RunSeconds(5);
    EXPECT_EQ(ttl->age(), 0.0f);
    EXPECT_FALSE(o->IsDestroyed());
}

TEST_F(EffectsTest, ExplosionPlaysABoomAndLivesTwoSeconds) {
    const glm::vec3 at{3, 0, -2};
    engine::Object* explosion = ExplosionFactory::CreateFromTemplate("Prefabs/expl_asteroid_compound", at);
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->transform().position(), at);
    const auto& sounds = AUDIO::sounds();
    // Matches by prefix, so any sound whose name begins this way will do.
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const auto& s) { return s.first.rfind("fx_akai_boom", 0) == 0; }));
    EXPECT_NEAR(FramesUntilGone(explosion, 200), 121, 1);

    EXPECT_EQ(ExplosionFactory::CreateFromTemplate("Prefabs/no_such_explosion", at), nullptr);
}

TEST_F(EffectsTest, ChunksFlyFlatAndDieWithinTheirLifetimes) {
    const glm::vec3 from{1, 0, 1}, velocity{6, 0, 8};  // speed 10: scatter speed 13
    ExplosionFactory::BlowChunks(from, velocity, 25);
    const auto bodies = engine::FindComponents<engine::Rigidbody>();
    ASSERT_EQ(bodies.size(), 25u);
    for (const engine::Rigidbody* body : bodies) {
        EXPECT_FALSE(body->useGravity);
        EXPECT_EQ(body->velocity.y, 0.0f);
        // The bounds centre on three tenths of the given velocity: 0.3 x 6 = 1.8 and 0.3 x 8 =
        // 2.4. With a scatter of up to 13 either way, x may lie from -11.2 to 14.8.
        EXPECT_LE(std::abs(body->velocity.x - 1.8f), 13.0f + 1e-4f);
        EXPECT_LE(std::abs(body->velocity.z - 2.4f), 13.0f + 1e-4f);
        const glm::vec3 p = body->transform().position();
        EXPECT_LE(std::abs(p.x - from.x), 0.4f + 1e-4f);
        EXPECT_EQ(p.y, 0.0f);
        const glm::vec3 s = body->transform().localScale();
        EXPECT_TRUE(s.x >= 0.05f && s.x <= 0.15f && s.y >= 0.05f && s.y <= 0.4f && s.z >= 0.2f && s.z <= 0.8f);
        EXPECT_NE(body->GetComponent<engine::MeshRenderer>(), nullptr);
    }
    // The checks stand just outside the range of lifetimes: 0.95 s is before the first chunk may
    // go, and 0.95 + 1.6 = 2.55 s is after the last.
    RunSeconds(0.95f);
    EXPECT_EQ(engine::FindComponents<engine::Rigidbody>().size(), 25u) << "no chunk dies before a second";
    RunSeconds(1.6f);
    EXPECT_TRUE(engine::FindComponents<engine::Rigidbody>().empty()) << "every chunk is gone after 2.5 s";

    // Counts of zero and below must make nothing.
    ExplosionFactory::BlowChunks(from, velocity, 0);
    ExplosionFactory::BlowChunks(from, velocity, -3);
    EXPECT_TRUE(engine::FindComponents<engine::Rigidbody>().empty());
}

class SparksTest : public EffectsTest {
protected:
    // The clock is set running because the bolt is hidden while it stands still. After the one
    // frame here the tests call MyUpdate themselves, so no other component can alter the state
    // between setting it and checking the bolt.
    void SetUp() override {
        EffectsTest::SetUp();
        STATE::MasterSetRunning(true);
        ship_ = engine::Resources::Load<engine::Prefab>("Prefabs/PlayerShip2_bg17")->Instantiate();
        sparks_ = ship_->AddComponent<SparkController1>();
        RunFrames(1);  // starts it
    }
    engine::LineRenderer* Bolt() { return sparks_->LRLightningBolt.Get(); }
    glm::vec3 Anchor(const char* name) { return ship_->FindChild(std::string("sparks/") + name)->transform().position(); }

    engine::Object* ship_ = nullptr;
    SparkController1* sparks_ = nullptr;
};

// Projects p onto the line and clamps the result to the segment, so a point past an end is
// measured to that end: for a segment from x = 0 to 2 and p at x = 3, t is 1.5, clamped to 1, and
// the distance is 1. The ends must differ, or the division is by zero.
float DistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

TEST_F(SparksTest, BoltShowsOnlyAfterAVolleyWithItsWidthFalling) {
    ASSERT_NE(Bolt(), nullptr);
    EXPECT_EQ(Bolt()->GetObject()->name(), "LR");
    EXPECT_EQ(Bolt()->positionCount(), 3);
    sparks_->MyUpdate();
    EXPECT_FALSE(Bolt()->enabled()) << "no volley, plain gun: hidden";

    STATE::CommandedFire1 = true;
    sparks_->MyUpdate();
    EXPECT_FALSE(Bolt()->enabled()) << "holding fire shows nothing without the chargeable gun";

    STATE::PostFireSparking = 0.25f;
    sparks_->MyUpdate();
    ASSERT_TRUE(Bolt()->enabled());
    // The two widths checked in this test fit 0.2 + 2 x PostFireSparking: 0.25 gives 0.7, and 0.1
    // gives 0.4 further down.
    EXPECT_FLOAT_EQ(Bolt()->startWidth, 0.7f);
    EXPECT_FLOAT_EQ(Bolt()->endWidth, 0.7f);
    // Each end may lie anywhere between its two anchors, so the distance to that segment is
    // checked and not a fixed point.
    EXPECT_LT(DistanceToSegment(Bolt()->GetPosition(0), Anchor("1a"), Anchor("1f")), 1e-4f);
    EXPECT_LT(DistanceToSegment(Bolt()->GetPosition(2), Anchor("2a"), Anchor("2f")), 1e-4f);
    EXPECT_EQ(Bolt()->material, sparks_->lightning1b_mtl);
    const glm::vec3 p0 = Bolt()->GetPosition(0), p1 = Bolt()->GetPosition(1), p2 = Bolt()->GetPosition(2);
    // The texture repeats by the bolt's length over its width, which keeps its proportions: a bent
    // bolt 1.4 long and 0.7 wide repeats it twice.
    EXPECT_NEAR(Bolt()->material->textureScale.x, (glm::length(p2 - p1) + glm::length(p0 - p1)) / 0.7f, 1e-4f);

    STATE::PostFireSparking = 0.1f;
    sparks_->MyUpdate();
    EXPECT_FLOAT_EQ(Bolt()->startWidth, 0.4f);

    STATE::MasterSetRunning(false);
    sparks_->MyUpdate();
    EXPECT_FALSE(Bolt()->enabled()) << "a stopped clock hides it";
}

TEST_F(SparksTest, ChargeableGunWidensWithTheChargeAndGlowsWhenFull) {
    // In the campaign the charge alone shows the bolt; PostFireSparking is not set here.
    UseCampaign();
    STATE::CommandedFire1 = true;
    struct Case { float charge, energy, width; bool hot; };
    // The last two cases differ only in energy, so a high charge is not enough for the hot
    // material: the energy must be full too.
    for (const Case c : {Case{0.25f, 1.0f, 0.5f, false}, Case{0.9f, 0.5f, 1.0f, false}, Case{0.9f, 1.0f, 1.0f, true}}) {
        STATE::Fire1ChargeLevel = c.charge;
        STATE::Gunenergy = c.energy;
        sparks_->MyUpdate();
        ASSERT_TRUE(Bolt()->enabled());
        EXPECT_FLOAT_EQ(Bolt()->startWidth, c.width) << c.charge;
        EXPECT_EQ(Bolt()->material, c.hot ? sparks_->lightning1a_mtl : sparks_->lightning1b_mtl) << c.charge;
    }
}

TEST_F(EffectsTest, EngineGlowSettlesAtRestAndThrobsUnderThrust) {
    engine::Object* ship = engine::Resources::Load<engine::Prefab>("Prefabs/PlayerShip2_bg17")->Instantiate();
    auto* glow = ship->GetComponentInChildren<EnginePlasmaController>();
    ASSERT_NE(glow, nullptr);
    PlayerController1::AccumulatingThrust = 0.0f;
    RunSeconds(1);
    EXPECT_NEAR(glow->transform().localScale().x, 0.8f, 1e-3f);
    // Read after the last frame, so it is the same time the glow used for its current tint.
    const float t = static_cast<float>(engine::Time::TimeSinceStart());
    const glm::vec4 idle = EnginePlasmaController::IdleColor(t);
    const auto& tint = glow->GetComponent<engine::MeshRenderer>()->sharedMaterial()->tintColor;
    EXPECT_NEAR(tint.g, idle.g, 1e-4f);
    EXPECT_NEAR(tint.a, idle.a, 1e-4f);

    PlayerController1::AccumulatingThrust = 1.0f;
    // Both start outside the allowed range of 0.4 to 1.2, so the first sample replaces them.
    float lo = 10, hi = 0;
    for (int i = 0; i < 120; ++i) {
        RunFrames(1);
        lo = std::min(lo, glow->transform().localScale().x);
        hi = std::max(hi, glow->transform().localScale().x);
    }
    EXPECT_GE(lo, 0.4f);
    EXPECT_LE(hi, 1.2f);
    EXPECT_GT(hi - lo, 0.3f) << "it throbs";
    EXPECT_NEAR(glow->GetComponent<engine::MeshRenderer>()->sharedMaterial()->tintColor.r, 1.0f, 1e-4f) << "hot";
    // The thrust is static and outlives this test, so it is put back to rest.
    PlayerController1::AccumulatingThrust = 0.0f;
}

TEST_F(EffectsTest, ShieldFlashRestartsAtFullStrengthOnEveryImpact) {
    PlayerShieldSparkleController* flash = PlayerShieldSparkleController::Create();
    ASSERT_NE(flash, nullptr);
    engine::MeshRenderer* renderer = flash->rndrr.Get();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial(), flash->mtl) << "its own copy";
    RunFrames(1);
    EXPECT_FALSE(renderer->enabled());

    // Strengths of 0.2 here and 0.01 below must both flash at an alpha of 0.3: the argument does
    // not set the brightness.
    flash->Impact(0.2f);
    RunSeconds(0.4f);
    EXPECT_TRUE(renderer->enabled());
    // At 0.4 s the flash is still at full strength; by 0.8 s it must have lost more than half.
    EXPECT_NEAR(flash->mtl->tintColor.a, 0.3f, 1e-4f);
    RunSeconds(0.4f);
    EXPECT_LT(flash->mtl->tintColor.a, 0.3f * 0.5f) << "fading in the second half";

    // Comes 0.8 s into the first flash. Without a restart the renderer would be off within another
    // 0.2 s.
    flash->Impact(0.01f);
    RunFrames(1);
    EXPECT_NEAR(flash->mtl->tintColor.a, 0.3f, 1e-4f) << "restarted";
    RunSeconds(1.05f);
    EXPECT_FALSE(renderer->enabled()) << "a second after the last impact";
}

// The jump shows where the ship leaves, and the arrival shimmer is timed so that its flash, half a
// second into it, meets the ship's return; both clear themselves away.
class PhaseEffectsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        STATE::InitGame();
        BuildBareWorld();
        KeepWaveGoingFromAfar();
        BringInShip({4.0f, 0.0f, 2.0f});
    }
    // Find can still return an object already marked as destroyed; that counts as gone here.
    static engine::Object* Effect(const char* name) {
        engine::Object* o = engine::Find(name);
        return o && !o->IsDestroyed() ? o : nullptr;
    }
};

TEST_F(PhaseEffectsTest, TheJumpBurstsWhereTheShipLeftAndShimmersBeforeItsReturn) {
    STATE::CommandedPhaze = true;
    RunFrames(2);
    // An ObjectRef and not a raw pointer: it turns false once the object is destroyed, which the
    // end of the test relies on.
    engine::ObjectRef jump = Effect("ps_phaze_out");
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->transform().position(), glm::vec3(4.0f, 0.0f, 2.0f));
    EXPECT_EQ(Effect("ps_spawn1"), nullptr);

    const int shimmer = FramesUntil([] { return Effect("ps_spawn1") != nullptr; }, 200);
    // Counting starts where the previous wait stopped, so `back` is the gap between the shimmer's
    // appearance and the ship's return.
    const int back = FramesUntil([&] { return Ship()->GetObject()->activeSelf(); }, 200);
    ASSERT_GT(shimmer, 0);
    ASSERT_GE(back, 0);
    // The gap in seconds must match the lead to within one and a half frames, as both events are
    // only seen at whole frames.
    EXPECT_NEAR((back + 1) * kStep, PhazeController::PhazeInEffectLead, 1.5f * kStep) << "the flash meets the return";
    EXPECT_EQ(Effect("ps_spawn1")->transform().position(), glm::vec3(4.0f, 0.0f, 2.0f));
    RunSeconds(2.6f);
    EXPECT_FALSE(jump);
    EXPECT_EQ(Effect("ps_spawn1"), nullptr) << "nothing in the game removes them";
}

}  // namespace
