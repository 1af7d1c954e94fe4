/*
 * Tests the collectable goods from creation to collection or expiry: how often zunn drops may
 * appear, what they look like, what they award, and how the energy goods behave. Each test makes
 * goods through GoodFactory, runs at least a frame where started components are needed, and then
 * either collects them by message or lets time pass. The drop limits live in static state, the
 * time of the last drop and the count for the wave, so tests that need several drops reset one or
 * both first. Awards are read back from STATE.
 */
#include "PlaneFixture.h"

#include "game/GoodTypeGunenergyController.h"
#include "game/GoodTypeShieldController.h"
#include "game/GoodTypeZunnDrop1Controller.h"
#include "game/goodtype_gunenergy.h"
#include "game/goodtype_shields.h"
#include "presentation/SlidingMessage.h"

#include "engine/core/Message.h"
#include "engine/core/World.h"
#include "engine/render/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"

#include <string>

#include <algorithm>

namespace {

using Drop = GoodTypeZunnDrop1Controller;

class PowerupsTest : public PlayPlaneTest {
protected:
    // The time of the last drop is static and would carry over from an earlier test. Setting it to
    // -100 puts it far enough back that the interval cannot refuse the first drop.
    void SetUp() override {
        PlayPlaneTest::SetUp();
        GoodFactory::timeOfLastZunnDrop1 = -100.0f;
    }
    // Sends the collection message straight to the good, so no player or collision is needed.
    static void Collect(engine::Object* good) { engine::Deliver(good, &IYouWereCollected::YouWereCollected); }
    static glm::vec4 CubeColor(engine::Object* good, const char* model) {
        return good->FindChild(std::string(model) + "/Cube")->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color;
    }
    // A started drop showing the given type.
    Drop* DropShowing(Drop::OscillatingType type) {
        // The factory returns null when the interval or the wave limit refuses a drop, and the
        // result is used unchecked here, so callers must have made a drop permissible.
        engine::Object* o = GoodFactory::CreateZunnDrop1({0, 0, 0});
        // The first frame starts the drop, which picks a type by itself; the type is forced only
        // afterwards, or the start would overwrite it.
        RunFrames(1);
        Drop* drop = o->GetComponent<Drop>();
        drop->oscillatingType = type;
        return drop;
    }
};

TEST_F(PowerupsTest, DropsAreLimitedByIntervalAndPerWave) {
    ASSERT_NE(GoodFactory::CreateZunnDrop1({}), nullptr);
    RunSeconds(10);
    EXPECT_EQ(GoodFactory::CreateZunnDrop1({}), nullptr) << "10 s after the last drop";
    RunSeconds(6);
    EXPECT_NE(GoodFactory::CreateZunnDrop1({}), nullptr) << "16 s after";
    // Three calls but two drops: a refused call does not count towards the wave.
    EXPECT_EQ(STATE::GoodsDroppedThisWave, 2);

    GoodFactory::timeOfLastZunnDrop1 = -100.0f;
    EXPECT_NE(GoodFactory::CreateZunnDrop1({}), nullptr) << "the third of the wave";
    // With the interval out of the way, only the wave limit can refuse the next call.
    GoodFactory::timeOfLastZunnDrop1 = -100.0f;
    EXPECT_EQ(GoodFactory::CreateZunnDrop1({}), nullptr) << "no fourth in a wave";
    EXPECT_EQ(STATE::GoodsDroppedThisWave, 3);
}

TEST_F(PowerupsTest, ThirdPersonDropIntervalIsLonger) {
    SETTINGS::SetThirdPersonCameraMode(true);
    ASSERT_NE(GoodFactory::CreateZunnDrop1({}), nullptr);
    // 16 s is enough in the basic view but not here; the 5 s that follow make it 21.
    RunSeconds(16);
    EXPECT_EQ(GoodFactory::CreateZunnDrop1({}), nullptr);
    RunSeconds(5);
    EXPECT_NE(GoodFactory::CreateZunnDrop1({}), nullptr);
}

TEST_F(PowerupsTest, DropIsMadeWithItsModelAndFlipsEveryOneAndAHalfSeconds) {
    engine::Object* o = GoodFactory::CreateZunnDrop1({4, 0, 5});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), "GoodFactory.CreateZunnDrop1();");
    EXPECT_FLOAT_EQ(o->GetComponent<engine::SphereCollider>()->radius, 0.6f);
    EXPECT_EQ(InteractionManager::goods->back().Get(), o);
    ASSERT_NE(o->FindChild("goodtype_zunndrop1/Gasjet"), nullptr);
    RunFrames(1);
    Drop* drop = o->GetComponent<Drop>();
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 0.4f);
    EXPECT_LT(drop->oscillatingTimer, 2 * kStep) << "it flipped once at start";

    // Maps anything but SHOTLEVEL to the multiplier's colour, so UNDEFINED has to be ruled out
    // before the colours mean anything.
    auto colorOf = [](Drop::OscillatingType t) { return t == Drop::SHOTLEVEL ? Drop::kShotLevelColor : Drop::kMultiplierColor; };
    const Drop::OscillatingType first = drop->oscillatingType;
    ASSERT_NE(first, Drop::UNDEFINED);
    EXPECT_EQ(CubeColor(o, "goodtype_zunndrop1"), colorOf(first));
    const engine::ParticleSystem* jet = drop->psGasJet.Get();
    ASSERT_NE(jet, nullptr);
    EXPECT_EQ(jet->startColor.min, colorOf(first));

    // 1.4 s stays short of the 1.5 s flip and the next 0.2 s passes it, so exactly one flip falls
    // in between.
    RunSeconds(1.4f);
    EXPECT_EQ(drop->oscillatingType, first);
    RunSeconds(0.2f);
    EXPECT_NE(drop->oscillatingType, first);
    EXPECT_EQ(CubeColor(o, "goodtype_zunndrop1"), colorOf(drop->oscillatingType));
    EXPECT_EQ(jet->startColor.min, colorOf(drop->oscillatingType));
}

TEST_F(PowerupsTest, TheKindsDifferBySizeAsWellAsColour) {
    for (Drop::OscillatingType kind : {Drop::SHOTLEVEL, Drop::MULTIPLIER}) {
        SCOPED_TRACE(kind == Drop::SHOTLEVEL ? "shot level" : "multiplier");
        GoodFactory::timeOfLastZunnDrop1 = -100.0f;
        Drop* drop = DropShowing(kind);
        // The timer counts up to 1.5, so this puts the next flip more than 100 s away.
        drop->oscillatingTimer = -100.0f;  // no flip during the look
        engine::Object* cube = drop->cube.Get();
        ASSERT_NE(cube, nullptr);
        // Starting values beyond any real scale, so the first sample replaces both.
        float smallest = 1e9f, largest = 0.0f;
        for (int f = 0; f < 40; ++f) {
            RunFrames(1);
            smallest = std::min(smallest, cube->transform().localScale().x);
            largest  = std::max(largest, cube->transform().localScale().x);
        }
        if (kind == Drop::MULTIPLIER) EXPECT_GT(largest, smallest * 1.3f) << "the multiplier beats";
        else EXPECT_FLOAT_EQ(largest, smallest) << "the shot level holds still";
        engine::Destroy(drop->GetObject());
        RunFrames(1);
    }
}

TEST_F(PowerupsTest, DropsAwardWhatTheyShowWhileItCanStillGrow) {
    // The levels before and after collection. The top shot level is 3 and the top multiplier 5; an
    // award that has no room goes to the other one, so red at 3 and 2 gives 3 and 3.
    struct Case { const char* what; Drop::OscillatingType type; int shot, mult; int shotAfter, multAfter; };
    const Case cases[] = {
        {"red raises the shot level", Drop::SHOTLEVEL, 1, 1, 2, 1},
        {"blue raises the multiplier", Drop::MULTIPLIER, 1, 1, 1, 2},
        {"red at the top shot level raises the multiplier", Drop::SHOTLEVEL, 3, 2, 3, 3},
        {"blue at the top multiplier raises the shot level", Drop::MULTIPLIER, 1, 5, 2, 5},
    };
    for (const Case& c : cases) {
        STATE::SetShotlevel(c.shot);
        STATE::SetMultiplier(c.mult);
        GoodFactory::timeOfLastZunnDrop1 = -100.0f;
        // Four drops are made in this loop, one more than a wave allows, so the count starts again
        // for each case.
        STATE::GoodsDroppedThisWave = 0;
        Drop* drop = DropShowing(c.type);
        Collect(drop->GetObject());
        // A collected drop is only marked until the frame ends, so its pointer can still be read
        // here.
        EXPECT_TRUE(drop->GetObject()->IsDestroyed()) << c.what;
        EXPECT_EQ(STATE::shotlevel(), c.shotAfter) << c.what;
        EXPECT_EQ(STATE::multiplier(), c.multAfter) << c.what;
        RunFrames(1);
    }
    // The counters run on across the cases, and a redirected award counts like a direct one.
    EXPECT_EQ(STATE::PowerupsThisGame, 4);
    EXPECT_EQ(STATE::PowerupsThisLife, 4);
    EXPECT_EQ(STATE::PowerupsHighwater, 4);
}

TEST_F(PowerupsTest, AtTheTopEveryDropGivesAGrowingBonus) {
    STATE::SetShotlevel(3);
    STATE::SetMultiplier(5);
    STATE::bonus = 1000000;  // keep extra ships out of the sums
    int expected = 0;
    for (int n = 1; n <= 3; ++n) {
        GoodFactory::timeOfLastZunnDrop1 = -100.0f;
        STATE::GoodsDroppedThisWave = 0;
        Collect(DropShowing(Drop::SHOTLEVEL)->GetObject());
        // The bonus grows by 1000 per drop and the score gains it times the multiplier of 5: 5000,
        // then 10000, then 15000, for totals of 5000, 15000 and 30000. The extrapoints value and
        // the message show the bonus before multiplying.
        expected += 1000 * n * 5;
        EXPECT_EQ(STATE::extrapoints, 1000 * n);
        EXPECT_EQ(STATE::score, expected);
        const auto messages = engine::FindComponents<SlidingMessage>();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back()->s, "Bonus: +" + std::to_string(1000 * n) + "!");
        EXPECT_EQ(messages.back()->lineNo, 3);
        RunFrames(1);
    }
}

TEST_F(PowerupsTest, EnergyPowerupsAddTheirAmountAndShowItInTheirSize) {
    // An amount of 0 asks for a random one, checked below to lie within 0.05 to 0.25, while the
    // 0.3 given for the shields is kept as it is.
    engine::Object* gun = GoodFactory::CreateGunenergy({1, 0, 1}, 0.0f);
    engine::Object* shields = GoodFactory::CreateShields({2, 0, 2}, 0.3f);
    EXPECT_EQ(gun->name(), "GoodFactory.CreateGunenergy();");
    EXPECT_EQ(shields->name(), "GoodFactory.CreateShields();");
    ASSERT_NE(gun->FindChild("goodtype_gunenergy"), nullptr);
    ASSERT_NE(shields->FindChild("goodtype_shields"), nullptr);
    RunFrames(1);
    const float amount = gun->GetComponent<GoodTypeGunenergyController>()->amount;
    EXPECT_GE(amount, 0.05f);
    EXPECT_LE(amount, 0.25f);
    EXPECT_FLOAT_EQ(gun->transform().localScale().x, amount);
    EXPECT_FLOAT_EQ(shields->transform().localScale().x, 0.3f);
    EXPECT_EQ(CubeColor(gun, "goodtype_gunenergy"), goodtype_gunenergy::kColor);
    EXPECT_EQ(CubeColor(shields, "goodtype_shields"), goodtype_shields::kColor);

    // Even the smallest random amount, 0.05, takes this past 1, so the cap is reached on every
    // run.
    STATE::Gunenergy = 0.99f;
    Collect(gun);
    Collect(shields);
    EXPECT_FLOAT_EQ(STATE::Gunenergy, 1.0f) << "capped";
    EXPECT_FLOAT_EQ(STATE::Shields, 0.3f);
    EXPECT_TRUE(gun->IsDestroyed());
    EXPECT_TRUE(shields->IsDestroyed());
}

TEST_F(PowerupsTest, UncollectedPowerupsSpinAndVanishWithinSixToTenSeconds) {
    std::vector<engine::ObjectRef> goods;
    // Lifetimes vary from good to good, so ten of each kind give a stray one more chances to show
    // up.
    for (int i = 0; i < 10; ++i) {
        goods.push_back(GoodFactory::CreateGunenergy({0, 0, 0}, 0.2f));
        goods.push_back(GoodFactory::CreateShields({0, 0, 0}, 0.2f));
        GoodFactory::timeOfLastZunnDrop1 = -100.0f;
        STATE::GoodsDroppedThisWave = 0;
        goods.push_back(GoodFactory::CreateZunnDrop1({0, 0, 0}));
    }
    RunFrames(1);
    auto* spinner = goods[0]->GetComponent<GoodTypeGunenergyController>();
    const float t = static_cast<float>(engine::Time::TimeSinceStart());
    // The angle comes from the time since the engine started, not from the good's age.
    const glm::quat expected = engine::Transform::Euler({0, 0, t * spinner->RateOfRotation});
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(goods[0]->transform().rotation(), expected)), 1.0f, 1e-4f);
    EXPECT_GE(spinner->RateOfRotation, 100.0f);
    EXPECT_LE(spinner->RateOfRotation, 199.0f);

    // Together with the frame above this stays just under 6 s; the 4.1 s that follow bring the age
    // just past 10 s.
    RunSeconds(5.95f);
    for (const engine::ObjectRef& g : goods) EXPECT_TRUE(g);
    RunSeconds(4.1f);
    for (const engine::ObjectRef& g : goods) EXPECT_FALSE(g);
}

}  // namespace
