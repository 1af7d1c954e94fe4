/*
 * Flies saucers over a laid-out play plane and checks their making, flight, bombs, wrapping,
 * destruction and tune. Most tests start from MakeSaucer, run frames so that the controllers act,
 * then read the saucer, the InteractionManager lists or the STATE counters. A saucer takes its
 * heading during its first frame, so a test that wants another velocity sets it after that frame.
 * Objects that may vanish during a test are watched through an ObjectRef, which turns false once
 * the object is gone.
 */
#include "PlaneFixture.h"

#include "game/AlienFactory.h"
#include "game/AlienTypeZunnSaucerController.h"
#include "game/BombTypeBasicController.h"
#include "game/CounterSet.h"
#include "game/GoodTypeZunnDrop1Controller.h"
#include "game/TTL.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Message.h"
#include "engine/core/World.h"
#include "engine/render/Collider.h"
#include "engine/time/Time.h"

#include <string>

namespace {

using Saucer = AlienTypeZunnSaucerController;

class SaucersTest : public PlayPlaneTest {
protected:
    void SetUp() override {
        PlayPlaneTest::SetUp();
        LayOutPlane();
        GoodFactory::timeOfLastZunnDrop1 = -100.0f;  // long ago: drops are allowed
    }
    static std::vector<BombTypeBasicController*> Bombs() { return engine::FindComponents<BombTypeBasicController>(); }
    // A saucer at the upper border, so that it flies straight down the view.
    Saucer* MakeSaucer(AlienFactory::ZunnSaucerSizeClass size = AlienFactory::LARGE) {
        // Midpoint of the two upper corners, which leaves the view centre straight below and gives
        // the heading no sideways part.
        const glm::vec3 top = (PlaneOfActionManager::o3UL() + PlaneOfActionManager::o3UR()) * 0.5f;
        return AlienFactory::CreateZunnSaucer(top, size)->GetComponent<Saucer>();
    }
};

TEST_F(SaucersTest, MadeWithItsSizeWorthAndModel) {
    struct Case { AlienFactory::ZunnSaucerSizeClass size; int points; const char* model; };
    for (const Case c : {Case{AlienFactory::LARGE, 200, "badguy_01"}, Case{AlienFactory::SMALL, 1000, "badguy_01_alt"}}) {
        engine::Object* o = AlienFactory::CreateZunnSaucer({1, 0, 2}, c.size);
        EXPECT_EQ(o->name(), "AlienFactory.CreateZunnSaucer();");
        EXPECT_EQ(o->transform().position(), glm::vec3(1, 0, 2));
        EXPECT_FLOAT_EQ(o->GetComponent<engine::SphereCollider>()->radius, 1.1f);
        EXPECT_EQ(o->GetComponent<Saucer>()->points, c.points);
        ASSERT_EQ(o->children().size(), 1u);
        EXPECT_EQ(o->children()[0]->name(), c.model);
        // A new saucer is appended to the shared list, so the latest one is at the back.
        EXPECT_EQ(InteractionManager::aliens->back().Get(), o);
    }
}

TEST_F(SaucersTest, FliesAtTheViewCentreAndKeepsItsHeading) {
    Saucer* saucer = MakeSaucer();
    const glm::vec3 start = saucer->transform().position();
    RunFrames(1);
    const glm::vec3 toCentre = glm::normalize(PlaneOfActionManager::v3Center() - start);
    EXPECT_NEAR(glm::length(saucer->velocity), 5.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(glm::normalize(saucer->velocity), toCentre), 1.0f, 1e-5f);
    const glm::vec3 heading = saucer->velocity;
    // Moving the camera shifts the view centre. A saucer that aimed again each frame would turn,
    // so the exact comparison below shows that the heading is taken once.
    engine::Camera::Main()->transform().Translate({20, 0, 0});
    RunSeconds(1);
    EXPECT_EQ(saucer->velocity, heading);
}

TEST_F(SaucersTest, DropsABombOnEntryThenOncePerSecondWhileVisible) {
    Saucer* saucer = MakeSaucer();
    bool dropped = false;
    // Up to 300 frames, or five seconds, for the saucer to come into view. Each pass demands that
    // visibility with a margin of 2 and the first bomb arrive in the same frame, so a drop that is
    // early or late by one frame fails.
    for (int frame = 1; frame <= 300 && !dropped; ++frame) {
        RunFrames(1);
        dropped = !Bombs().empty();
        EXPECT_EQ(PlaneOfActionManager::CheckIsVisible(saucer->GetObject(), 2.0f), dropped) << "frame " << frame;
    }
    ASSERT_TRUE(dropped);
    // The full second of gunheat is still there because the loop stopped in the very frame of the
    // drop.
    EXPECT_EQ(saucer->gunheat, 1.0f);
    BombTypeBasicController* bomb = Bombs()[0];
    const float speed = glm::length(bomb->velocity);
    // The bomb leaves at 15 relative to a saucer flying at 5, so its own speed lies between 15 - 5
    // = 10 and 15 + 5 = 20, depending on the direction it is thrown.
    EXPECT_GE(speed, 10.0f - 1e-4f);
    EXPECT_LE(speed, 20.0f + 1e-4f);
    EXPECT_NEAR(glm::length(bomb->velocity - saucer->velocity), 15.0f, 1e-4f);
    // No vertical part, or the bomb would leave the plane of play.
    EXPECT_EQ(bomb->velocity.y, 0.0f);
    EXPECT_FLOAT_EQ(bomb->GetComponent<TTL>()->agelimit, 2.0f);
    EXPECT_EQ(InteractionManager::bombs->back().Get(), bomb->GetObject());
    EXPECT_NE(AUDIO::sounds().count("laser"), 0u);
    RunFrames(1);
    EXPECT_FLOAT_EQ(bomb->GetComponent<engine::SphereCollider>()->radius, 0.5f);

    RunSeconds(2.9f);  // the saucer crosses the middle of the view meanwhile
    // Drops come at about 0, 1 and 2 seconds, and the next would be due just after this point. The
    // first bomb has already passed its limit of 2 seconds, so the size counts list entries and
    // not bombs still in flight.
    EXPECT_EQ(static_cast<int>(InteractionManager::bombs->size()), 3) << "one bomb per second";
}

TEST_F(SaucersTest, BombsFlyStraightUntilTheirTimeIsUp) {
    engine::Object* o = engine::CreateObject("bomb");
    auto* bomb = o->AddComponent<BombTypeBasicController>();
    // This bomb is built by hand, without a saucer, so the test has to add the time limit itself.
    o->AddComponent<TTL>()->agelimit = 2.0f;
    bomb->velocity = {20, 0, 0};
    engine::ObjectRef ref = o;
    RunSeconds(1.9f);
    ASSERT_TRUE(ref);
    // 20 units a second for 1.9 seconds is 38 units; a wrap at the border would have put the bomb
    // somewhere else.
    EXPECT_NEAR(o->transform().position().x, 38.0f, 0.5f) << "no wrap, no stop at the border";
    RunSeconds(0.2f);
    EXPECT_FALSE(ref);

    // This one gets no TTL, so its end can come from the hit message and not from age.
    engine::Object* other = engine::CreateObject("bomb");
    other->AddComponent<BombTypeBasicController>();
    engine::Deliver(other, &IYouHitATarget::YouHitATarget);
    EXPECT_TRUE(other->IsDestroyed());
}

TEST_F(SaucersTest, WrapsWhileYoungAndLeavesAtTheFirstCrossingAfterward) {
    Saucer* saucer = MakeSaucer();
    engine::ObjectRef ref = saucer->GetObject();
    RunFrames(1);
    // Set after the first frame, since that frame would replace it with the heading to the view
    // centre.
    saucer->velocity = {0, 0, -60};  // crosses the region's depth well within five seconds
    int crossedYoung = 0;
    float lastZ = saucer->transform().position().z;
    while (saucer->age < 4.9f) {
        RunFrames(1);
        ASSERT_TRUE(ref) << "left before five seconds";
        const float z = saucer->transform().position().z;
        // The saucer flies toward -z, so z can grow only when it has been moved back to the far
        // side.
        if (z > lastZ) ++crossedYoung;
        lastZ = z;
    }
    EXPECT_GT(crossedYoung, 0);
    // Takes the age past five seconds with up to 120 units of travel, enough to reach the border
    // once more, where the saucer now leaves instead of wrapping.
    RunSeconds(2);
    EXPECT_FALSE(ref);
}

TEST_F(SaucersTest, ShotDownScoresCountsAndLeavesADrop) {
    STATE::SetMultiplier(2);
    Saucer* small = MakeSaucer(AlienFactory::SMALL);
    // Copied before the shot, to compare with the place of the drop.
    const glm::vec3 at = small->transform().position();
    engine::Deliver(small->GetObject(), &IYouWereShot::YouWereShot);
    engine::Deliver(small->GetObject(), &IYouWereShot::YouWereShot);  // rammed in the same frame too
    EXPECT_TRUE(small->GetObject()->IsDestroyed());
    // 1000 points times a multiplier of 2. Had the second message counted too, the score would be
    // 4000 and the counter below 2.
    EXPECT_EQ(STATE::score, 2000);
    EXPECT_EQ(STATE::cs_thisgame().destroyed_saucers_small, 1);
    const auto drops = engine::FindComponents<GoodTypeZunnDrop1Controller>();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]->transform().position(), at);
    EXPECT_NE(engine::Find("expl_alien_saucer"), nullptr);

    Saucer* large = MakeSaucer(AlienFactory::LARGE);
    engine::Deliver(large->GetObject(), &IYouWereShot::YouWereShot);
    EXPECT_EQ(STATE::cs_thisgame().destroyed_saucers_large, 1);
    // No time has passed since the first drop, which SetUp allowed by dating the previous one far
    // back. The large saucer is counted but leaves nothing.
    EXPECT_EQ(engine::FindComponents<GoodTypeZunnDrop1Controller>().size(), 1u) << "too soon for a second drop";
}

TEST_F(SaucersTest, TunePlaysAtTheEffectsVolumeAndFallsSilentWhenPaused) {
    SETTINGS::SetSFXValue(2);
    Saucer* saucer = MakeSaucer(AlienFactory::SMALL);
    RunFrames(1);
    engine::Object* loop = saucer->goMusicLoop.Get();
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->parent(), saucer->GetObject());
    EXPECT_NE(AUDIO::sounds().count("loop08a"), 0u);
    auto* source = loop->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, SETTINGS::SFXVolume());

    engine::Time::SetTimeScale(0.0f);
    RunFrames(1);
    EXPECT_EQ(source->volume, 0.0f);
    // The clock runs again, so the silence checked next comes from the volume setting and not from
    // the pause.
    engine::Time::SetTimeScale(1.0f);
    SETTINGS::SetSFXValue(0);
    RunFrames(1);
    EXPECT_EQ(source->volume, 0.0f);

    // The tune is a child of the saucer, so destroying the parent must take it along. The
    // reference allows that check without touching the freed object.
    engine::ObjectRef tune = loop;
    engine::Destroy(saucer->GetObject());
    RunFrames(1);
    EXPECT_FALSE(tune) << "the tune ends with the saucer";
}

}  // namespace
