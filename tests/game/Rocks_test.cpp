/*
 * Makes asteroids through the factory, hits them and lets frames run, then checks speed, look,
 * breaking, scoring, drops and tumbling. The wave number is set before a rock is made, because
 * speed and look follow from it at creation. Hits arrive as a YouWereShot message, which marks the
 * rock destroyed at once and adds its pieces in the same call. The destroyed object is still found
 * by a component search until a frame has run, and the expected counts take that into account.
 */
#include "PlaneFixture.h"

#include "game/AsteroidController.h"
#include "game/CounterSet.h"
#include "game/GoodTypeGunenergyController.h"
#include "game/GoodTypeShieldController.h"
#include "game/TumbleMe.h"

#include "engine/core/Message.h"
#include "engine/core/World.h"
#include "engine/render/Collider.h"
#include "engine/time/Time.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using A = AsteroidFactory;

class RocksTest : public PlayPlaneTest {
protected:
    void SetUp() override {
        PlayPlaneTest::SetUp();
        LayOutPlane();
    }
    static AsteroidController* Rock(engine::Object* o) { return o->GetComponent<AsteroidController>(); }
    static std::vector<AsteroidController*> Rocks() { return engine::FindComponents<AsteroidController>(); }
    static void Shoot(engine::Object* rock) { engine::Deliver(rock, &IYouWereShot::YouWereShot); }
};

TEST_F(RocksTest, SpeedGrowsWithTheWave) {
    struct Case { int wave; float lo, hi; };
    // Over the nine waves from 1 to 10 the lower bound rises by 1.8 and the upper by 2.7, which is
    // 0.2 and 0.3 a wave.
    for (const Case c : {Case{1, 1.2f, 5.3f}, Case{10, 3.0f, 8.0f}}) {
        STATE::wave = c.wave;
        float slowest = 100, fastest = 0;
        for (int i = 0; i < 200; ++i) {
            const glm::vec3 v = Rock(A::Create(A::LARGE))->velocity;
            EXPECT_EQ(v.y, 0.0f);
            slowest = std::min(slowest, glm::length(v));
            fastest = std::max(fastest, glm::length(v));
        }
        EXPECT_GE(slowest, c.lo - 1e-4f) << c.wave;
        EXPECT_LE(fastest, c.hi + 1e-4f) << c.wave;
        // A constant speed would pass the two checks above, so the 200 samples must also come
        // within 0.5 of both ends.
        EXPECT_LT(slowest, c.lo + 0.5f) << c.wave;
        EXPECT_GT(fastest, c.hi - 0.5f) << c.wave;
    }
}

TEST_F(RocksTest, MadeAtTheBorderWithTheSizeOfItsClass) {
    struct Case { A::AsteroidSizeClass size; float radius; int points; int minPieces, maxPieces; };
    STATE::wave = 1;
    for (const Case c : {Case{A::LARGE, 1.5f, 20, 1, 3}, Case{A::MEDIUM, 1.15f, 50, 1, 3}, Case{A::SMALL, 0.825f, 100, 0, 0}}) {
        engine::Object* rock = A::Create(c.size);
        EXPECT_EQ(rock->name(), "AsteroidFactory.Create();");
        EXPECT_NEAR(rock->GetComponent<engine::SphereCollider>()->radius, c.radius, 1e-5f);
        ASSERT_EQ(rock->children().size(), 1u);
        EXPECT_FLOAT_EQ(rock->children()[0]->transform().localScale().x, A::AsteroidSizeTable[c.size]);
        EXPECT_NE(rock->GetComponent<TumbleMe>(), nullptr);
        const AsteroidController* r = Rock(rock);
        EXPECT_EQ(r->mySizeClass, c.size);
        EXPECT_EQ(r->points, c.points);
        EXPECT_GE(r->subSpawnCount, c.minPieces);
        EXPECT_LE(r->subSpawnCount, c.maxPieces);
        EXPECT_EQ(r->embeddedGunenergy, 0.0f);
        ASSERT_FALSE(InteractionManager::asteroids->empty());
        EXPECT_EQ(InteractionManager::asteroids->back().Get(), rock);
        EXPECT_FALSE(PlaneOfActionManager::CheckIsVisible(rock, 0.0f)) << "it arrives out of sight";
    }
}

TEST_F(RocksTest, LookAlternatesByWave) {
    for (int wave : {1, 2, 3, 4}) {
        STATE::wave = wave;
        engine::Object* rock = A::Create(A::MEDIUM);
        const std::string model = rock->children()[0]->name();
        const bool odd = wave % 2 != 0;
        EXPECT_EQ(Rock(rock)->explosionTemplateName, odd ? "Prefabs/expl_asteroid_compound" : "Prefabs/expl_rockball_compound");
        if (odd) EXPECT_TRUE(model == "asteroid_001" || model == "asteroid_002" || model == "asteroid_003") << model;
        else EXPECT_EQ(model, "rockball2");
    }
    EXPECT_EQ(A::CraggyModelPath(2), "Models/asteroids_a/asteroid_002");
}

TEST_F(RocksTest, LargeRockBreaksIntoAtMostTwelveRocksAndScoresEachWithTheMultiplier) {
    STATE::wave = 3;
    STATE::SetMultiplier(3);
    engine::Object* large = A::Create(A::LARGE);
    // The number of pieces is drawn from 1 to 3, so it is read before the hit and the later totals
    // are built from it.
    const int pieces = Rock(large)->subSpawnCount;
    const glm::vec3 at = large->transform().position();
    Shoot(large);
    EXPECT_TRUE(large->IsDestroyed());
    EXPECT_EQ(STATE::score, 60);
    auto mediums = Rocks();
    // No frame has run since the hit, so the search still returns the large rock and it has to be
    // filtered out before counting.
    mediums.erase(std::remove_if(mediums.begin(), mediums.end(), [](auto* r) { return r->GetObject()->IsDestroyed(); }), mediums.end());
    ASSERT_EQ(static_cast<int>(mediums.size()), pieces);
    int smalls = 0;
    for (AsteroidController* m : mediums) {
        EXPECT_EQ(m->mySizeClass, A::MEDIUM);
        EXPECT_EQ(m->transform().position(), at);
        smalls += m->subSpawnCount;
        Shoot(m->GetObject());
    }
    // The most is 3 medium rocks with 3 small ones each: 3 + 9 = 12.
    EXPECT_LE(pieces + smalls, 12);
    RunFrames(1);
    for (AsteroidController* s : Rocks()) {
        ASSERT_EQ(s->mySizeClass, A::SMALL);
        Shoot(s->GetObject());
    }
    // The small rocks were just shot but no frame has run, so they are still found and can be
    // counted here.
    EXPECT_EQ(static_cast<int>(Rocks().size()), smalls);
    RunFrames(1);
    EXPECT_TRUE(Rocks().empty()) << "small rocks leave nothing";
    // With 2 medium and 3 small rocks this is 3 * (20 + 100 + 300) = 1260.
    EXPECT_EQ(STATE::score, 3 * (20 + 50 * pieces + 100 * smalls));
    const CounterSet& cs = STATE::cs_thisgame();
    EXPECT_EQ(cs.destroyed_asteroids_large, 1);
    EXPECT_EQ(cs.destroyed_asteroids_medium, pieces);
    EXPECT_EQ(cs.destroyed_asteroids_small, smalls);
}

TEST_F(RocksTest, PiecesSpreadByWaveAndOrder) {
    struct Case { int wave; float spread; };
    // The spread fits 0.2 times the remainder of the wave divided by 16: 15 gives 3.0, 16 gives 0
    // and 17 gives 0.2.
    for (const Case c : {Case{15, 3.0f}, Case{16, 0.0f}, Case{17, 0.2f}}) {
        STATE::wave = c.wave;
        engine::Object* large = A::Create(A::LARGE);
        AsteroidController* parent = Rock(large);
        parent->subSpawnCount = 3;
        const glm::vec3 v = parent->velocity;
        // Rocks of the earlier cases are still in the world, and the large rock stays listed after
        // the hit, so exactly three more are expected and they sit at the end.
        const size_t before = Rocks().size();
        Shoot(large);
        const auto all = Rocks();
        ASSERT_EQ(all.size(), before + 3);
        // Piece i departs from the parent's velocity by the spread plus i, so the third piece of
        // wave 15 differs by 3 + 3 = 6.
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR(glm::length(all[before + i - 1]->velocity - v), c.spread + static_cast<float>(i), 1e-4f) << c.wave;
    }
}

TEST_F(RocksTest, ShotAndRammedInOneFrameBreaksOnce) {
    STATE::wave = 1;
    engine::Object* small = A::Create(A::SMALL);
    Shoot(small);
    // The second message reaches a rock that is already destroyed and must add neither score nor
    // count.
    Shoot(small);
    EXPECT_EQ(STATE::score, 100);
    EXPECT_EQ(STATE::cs_thisgame().destroyed_asteroids_small, 1);
}

TEST_F(RocksTest, WrapsWhileTheWaveNeedsItElseLeavesQuietly) {
    STATE::wave = 1;
    engine::Object* rock = A::Create(A::SMALL);
    Rock(rock)->velocity = {0, 0, 30};
    rock->transform().SetPosition(PlaneOfActionManager::v3Center());
    RunSeconds(2);
    EXPECT_FALSE(rock->IsDestroyed()) << "the only rock of the list keeps the wave going";
    EXPECT_TRUE(PlaneOfActionManager::CheckIsVisible(rock, 100.0f));

    InteractionManager::asteroids->clear();  // too few rocks left: the next crossing removes it
    // The reference turns false once the object is gone, where the raw pointer would dangle.
    engine::ObjectRef ref = rock;
    RunSeconds(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(STATE::score, 0);
    EXPECT_TRUE(Rocks().empty());
    EXPECT_EQ(STATE::cs_thisgame().destroyed_asteroids_small, 0);
}

TEST_F(RocksTest, CampaignRocksScoreNothingAndDropWhatTheyCarry) {
    UseCampaign();
    STATE::wave = 1;
    engine::Object* rock = A::Create(A::SMALL);
    EXPECT_EQ(Rock(rock)->points, 0);
    // Campaign rocks may carry a random load, so both fields are overwritten to make the drop
    // certain: shields of 0.4 and no gun energy.
    Rock(rock)->embeddedGunenergy = 0.0f;
    Rock(rock)->embeddedShields = 0.4f;
    Shoot(rock);
    EXPECT_EQ(STATE::score, 0);
    const auto shields = engine::FindComponents<GoodTypeShieldController>();
    ASSERT_EQ(shields.size(), 1u);
    EXPECT_FLOAT_EQ(shields[0]->amount, 0.4f);
    EXPECT_TRUE(engine::FindComponents<GoodTypeGunenergyController>().empty());

    int carriers = 0;
    for (int i = 0; i < 400; ++i) {
        const AsteroidController* r = Rock(A::Create(A::LARGE));
        for (float e : {r->embeddedGunenergy, r->embeddedShields}) {
            if (e == 0.0f) continue;
            ++carriers;
            EXPECT_GE(e, 0.25f);
            EXPECT_LE(e, 0.5f);
        }
    }
    // Expected are 800 * 0.12 = 96 carriers with a standard deviation near 9, so the bounds leave
    // room for chance on both sides.
    EXPECT_GT(carriers, 60) << "about 12% each of 800 chances";
    EXPECT_LT(carriers, 140);
}

TEST_F(RocksTest, TumbleSpinsAboutItsOwnXAxisFromAFixedAttitude) {
    STATE::wave = 1;
    engine::Object* rock = A::Create(A::LARGE);
    auto* tumble = rock->GetComponent<TumbleMe>();
    // The rate has to be set before the first frame, because the component picks one of its own
    // when none is given.
    tumble->RateOfSpin = 90.0f;
    RunFrames(1);
    EXPECT_EQ(tumble->RateOfSpin, 90.0f) << "a preset rate is kept";
    EXPECT_TRUE(tumble->SpinSign == 1 || tumble->SpinSign == -1);
    // The angle comes from the absolute time and not from summed frame steps: with a base of 10,
    // half a second and sign -1 it is 10 - 45 = -35 degrees.
    const float t = static_cast<float>(engine::Time::TimeSinceStart());
    const float angle = tumble->SpinBase + t * static_cast<float>(tumble->SpinSign) * 90.0f;
    // Multiplying on the right turns the rock about its own x axis, within the fixed attitude, and
    // not about the world's.
    const glm::quat expected = tumble->orientation * glm::angleAxis(glm::radians(angle), glm::vec3(1, 0, 0));
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(rock->transform().localRotation(), expected)), 1.0f, 1e-4f);

    for (int i = 0; i < 50; ++i) {
        engine::Object* other = A::Create(A::SMALL);
        RunFrames(1);
        const float rate = other->GetComponent<TumbleMe>()->RateOfSpin;
        EXPECT_GE(rate, 20.0f);
        EXPECT_LE(rate, 180.0f);
    }
}

}  // namespace
