/*
 * Drives the ship's phase jump through the command flags in STATE and watches it hide, wait and
 * come back. PhaseOut brings a test to the first hidden frames; from there the tests count frames
 * until the ship's object is active again. They cover what the jump keeps and clears, collisions,
 * repeated commands, held fire, the screen flash and a mapped button.
 */
#include "tests/game/WorldFixture.h"

#include "game/PhazeController.h"

#include "engine/input/Input.h"

namespace {

class PhaseTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        STATE::InitGame();
        BuildBareWorld();
        KeepWaveGoingFromAfar();
        // Placed off the origin, so a ship that came back at the origin would not pass for one
        // that came back to its place.
        ship = BringInShip({4.0f, 0.0f, 2.0f});
    }
    // Phases out on the next frame; returns once the ship is hidden.
    void PhaseOut() {
        STATE::CommandedPhaze = true;
        RunFrames(2);  // the command, then the phase-out starts
        // A fatal failure leaves only this helper, not the test that called it.
        ASSERT_FALSE(ship->GetObject()->activeSelf());
    }
    PlayerController1* ship = nullptr;
};

TEST_F(PhaseTest, TheShipStopsVanishesForTwoSecondsAndReturnsWhereItWas) {
    // Values unlike a resting ship's, so the checks can tell what was cleared (velocity) from what
    // was kept (angle and shot level).
    ship->velocity = {0.0f, 0.0f, 8.0f};
    ship->angle = 40.0f;
    STATE::SetShotlevel(2);
    PhaseOut();
    const glm::vec3 where = ShipPosition();
    EXPECT_EQ(STATE::cs_thisgame().phaze_use_count, 1);
    EXPECT_TRUE(SoundWasAskedFor("fleet_ship_gun"));
    const int back = FramesUntil([&] { return ship->GetObject()->activeSelf(); }, 200);
    // The extra frame is the hidden one already spent inside PhaseOut. With a step of 0.02 s, 99
    // counted frames would give (99 + 1) * 0.02 = 2 s; the tolerance allows one frame either way.
    EXPECT_NEAR((back + 1) * kStep, 2.0f, 1.5f * kStep);
    EXPECT_EQ(ShipPosition(), where);
    EXPECT_EQ(ship->velocity, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(ship->angle, 40.0f);
    EXPECT_EQ(STATE::shotlevel(), 2);
    EXPECT_TRUE(SoundWasAskedFor("fx_hyperspacejump_trimmed"));
    RunFrames(1);
    EXPECT_EQ(engine::FindComponent<PhazeController>(), nullptr) << "the controller ends with the jump";
}

TEST_F(PhaseTest, RocksPassThroughTheHiddenShipButOneThereOnReturnHits) {
    PhaseOut();
    const glm::vec3 at = ShipPosition();
    // Starting 3 units away at 6 units a second, it reaches the ship's place after 0.5 s and is 6
    // units past it when the 1.5 s are over.
    MakeRock(AsteroidFactory::SMALL, at - glm::vec3(3.0f, 0, 0), {6.0f, 0, 0});  // crosses within a second
    RunSeconds(1.5f);
    EXPECT_TRUE(STATE::pc1);
    MakeRock(AsteroidFactory::LARGE, at);  // still there when the ship returns
    // The player pointer is tested first: once a hit has cleared it, the ship is no longer
    // dereferenced.
    FramesUntil([&] { return !STATE::pc1 || ship->GetObject()->activeSelf(); }, 60);
    EXPECT_FALSE(STATE::pc1) << "hit on the frame of its return";
}

TEST_F(PhaseTest, PhasingAgainWhileHiddenDoesNothing) {
    PhaseOut();
    for (int f = 0; f < 60; ++f) {
        // Set again before each frame, so the command is pending throughout the wait and not just
        // once.
        STATE::CommandedPhaze = true;
        RunFrames(1);
    }
    EXPECT_EQ(engine::FindComponents<PhazeController>().size(), 1u);
    EXPECT_EQ(STATE::cs_thisgame().phaze_use_count, 1);
}

TEST_F(PhaseTest, FireHeldThroughThePhaseFiresAtOnceOnReturn) {
    STATE::CommandedFire1 = true;
    RunFrames(1);
    // The baseline already includes the first press, so the final count may rise by just one over
    // the phase-out, the hidden time and the return.
    const int fired = STATE::cs_thisgame().shots_fired;
    STATE::CommandedFire1 = true;
    STATE::CommandedPhaze = true;
    RunFrames(2);
    while (!ship->GetObject()->activeSelf()) {
        STATE::CommandedFire1 = true;
        RunFrames(1);
    }
    STATE::CommandedFire1 = true;
    RunFrames(1);
    EXPECT_EQ(STATE::cs_thisgame().shots_fired, fired + 1) << "counted as a fresh press";
}

TEST_F(PhaseTest, ThePhaseFlashStartsAtTheJumpAndAgainForTheReturn) {
    PhaseOut();
    EXPECT_GT(CameraColorController::PhazeFlashAge, 0.0f);
    RunSeconds(1.0f);
    EXPECT_EQ(CameraColorController::PhazeFlashAge, 0.0f) << "the first flash is over";
    // The age is 0 while no flash runs, so the first positive value marks the start of the second
    // flash.
    FramesUntil([] { return CameraColorController::PhazeFlashAge > 0.0f; }, 120);
    EXPECT_TRUE(ship->GetObject()->activeSelf() == false) << "the second flash starts before the return";
}

TEST_F(PhaseTest, TelevisionPadButtonThreePhasesOnAFreshPress) {
    UseDevice("tv");
    engine::Input::DefineAxis({.name = MyInput::s_Button3, .buttons = {engine::KeyCode::F3}});
    Hold(engine::KeyCode::F3, 1);
    // Two frames, as in PhaseOut: one turns the press into the command, the next starts the jump.
    RunFrames(2);
    EXPECT_FALSE(ship->GetObject()->activeSelf());
}

}  // namespace
