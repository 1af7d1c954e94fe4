/*
 * Runs the autopilot in a campaign sector and judges it by what the world shows afterwards: the
 * warp count, the shots fired and the ship's heading. The fixture enters an empty sector and hands
 * the pilot its way-out finder before creating it. Each test then places the ship and its targets
 * by hand and lets frames run. Cases in a loop share one world, so each resets what the last one
 * changed.
 */
#include "CampaignFixture.h"

#include "game/AlienFactory.h"
#include "game/Autopilot.h"

namespace {

// The pilot in a sector whose gate is open: a ship at the origin, the gate somewhere around it.
class CampaignAutopilotTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        PlayInFirstSector();
        Autopilot::SetWayOut(Warpgate::FindWayOut);
        pilot = Autopilot::Create();
    }
    Autopilot* pilot = nullptr;
};

TEST_F(CampaignAutopilotTest, ThePilotFindsTheGateAndCoastsIntoIt) {
    struct Case { glm::vec3 gateAt; glm::vec3 shipVelocity; };
    for (const Case c : {Case{{25.0f, 0.0f, 10.0f}, glm::vec3(0.0f)}, Case{{-20.0f, 0.0f, -18.0f}, {6.0f, 0.0f, 0.0f}},
                         Case{{0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, -8.0f}}}) {
        if (!STATE::pc1) BringInShip();
        Ship()->transform().SetPosition(glm::vec3(0.0f));
        Ship()->velocity = c.shipVelocity;
        if (!RGC()->SC) RGC()->EnterSector(RGC()->GetSector(1, 1));
        Warpgate* gate = Warpgate::Create();
        gate->transform().SetPosition(c.gateAt);
        // The count carries over from case to case, so a warp shows only as a rise above this
        // value. The pilot has 2400 frames, 40 seconds at 60 a second.
        const int warpsBefore = SkarversGameController::warps;
        const int frames = FramesUntil([&] { return SkarversGameController::warps > warpsBefore; }, 60 * 40);
        EXPECT_GT(frames, 0) << "no warp into the gate at " << c.gateAt.x << "," << c.gateAt.z;
        RunFrames(1);
        // The warp opened the stand-in map, which took the play world with it: build it again.
        BuildBareWorld();
        KeepWaveGoingFromAfar();
    }
}

TEST_F(CampaignAutopilotTest, WithNoGateOpenThePilotHuntsRocksAsUsual) {
    Ship()->transform().SetPosition(glm::vec3(0.0f));
    MakeRock(AsteroidFactory::SMALL, {0.0f, 0.0f, 12.0f});
    RunSeconds(2.0f);
    EXPECT_GT(STATE::cs_thisgame().shots_fired, 0);
}

TEST_F(CampaignAutopilotTest, InTheCampaignThePilotTurnsOnASaucerBeforeANearerRock) {
    // The rock lies about 4.2 units away and the saucer about 8.5, on opposite sides, so the sign
    // of the turn tells which one the pilot chose.
    struct Case { bool saucersFirst; float towardSaucer; };
    for (const Case c : {Case{false, -1.0f}, Case{true, 1.0f}}) {
        SCOPED_TRACE(c.saucersFirst);
        // The callback holds its own copy of the case, so it stays valid after the loop variable
        // is gone.
        Autopilot::SetSaucersFirst([c] { return c.saucersFirst; });
        Ship()->transform().SetPosition(glm::vec3(0.0f));
        Ship()->velocity = glm::vec3(0.0f);
        Ship()->angle = 0.0f;
        engine::Object* rock = MakeRock(AsteroidFactory::SMALL, {-3.0f, 0.0f, 3.0f});  // ahead on the left, near
        engine::Object* saucer = AlienFactory::CreateZunnSaucer({6.0f, 0.0f, 6.0f}, AlienFactory::LARGE);  // right, further
        RunFrames(10);
        // A turn left to -5 times -1 gives 5 and passes; an unturned ship gives 0 and fails either
        // case.
        EXPECT_GT(Ship()->angle * c.towardSaucer, 0.0f) << "turned toward the " << (c.saucersFirst ? "saucer" : "rock");
        engine::Destroy(rock);
        engine::Destroy(saucer);
        // Lets the destroyed targets go before the next case places its own pair.
        RunFrames(1);
    }
}

}  // namespace
