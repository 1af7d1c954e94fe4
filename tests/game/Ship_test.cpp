/*
 * Flies a single ship through a bare world and checks its arrival, flight, firing and hits. Tests
 * act as the input layer: they write commands into STATE, run a frame in which the ship consumes
 * and clears them, then read the ship, its shots or the counters. A command that should last must
 * therefore be set again before each frame, which Fly and ShotFrames do. Power levels, energies
 * and the shot list are shared statics, so tests that fire many volleys clear the list between
 * them.
 */
#include "tests/game/WorldFixture.h"

#include "game/PhazeController.h"
#include "game/PlayerShieldSparkleController.h"

#include "engine/audio/AudioSource.h"

#include <cmath>

namespace {

class ShipTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        STATE::InitGame();
        BuildBareWorld();
        // Appends to the asteroid list, which exists only after BuildBareWorld has run its frame.
        // It comes before the ship so that the wave is never without a rock while the ship flies.
        KeepWaveGoingFromAfar();
        ship = BringInShip();
    }
    // Heading of a direction, degrees: 0 along +z, 90 along +x.
    static float HeadingOf(const glm::vec3& v) { return std::atan2(v.x, v.z) * 180.0f / 3.14159265f; }
    // The newest shots in flight, in the order they were made: those made since `firedBefore` was read.
    static std::vector<ShotTypeBasicController*> NewShots(int firedBefore) {
        std::vector<ShotTypeBasicController*> flying;
        for (const auto& ref : *InteractionManager::shots)
            if (auto* s = dynamic_cast<ShotTypeBasicController*>(ref.Get())) flying.push_back(s);
        // The counter tells how many shots are new, and new shots stand at the end of the list. If
        // it went from 3 to 6 with five shots in flight, the last three are returned. The min
        // below keeps the start inside the vector when some of the new shots are already gone.
        const auto made = static_cast<size_t>(STATE::cs_thisgame().shots_fired - firedBefore);
        return {flying.end() - static_cast<std::ptrdiff_t>(std::min(made, flying.size())), flying.end()};
    }
    // Frames (counted from 1) in which a shot was made, over `frames` frames with `fire` held as given.
    std::vector<int> ShotFrames(int frames, const std::function<bool(int)>& fireHeld) {
        std::vector<int> fired;
        for (int f = 1; f <= frames; ++f) {
            // Set anew for each frame because the ship clears the command after reading it.
            STATE::CommandedFire1 = fireHeld(f);
            const int before = STATE::cs_thisgame().shots_fired;
            RunFrames(1);
            // A volley of several shots still records its frame once.
            if (STATE::cs_thisgame().shots_fired > before) fired.push_back(f);
            for (const auto& ref : *InteractionManager::shots)  // keep the shot limit out of the way
                if (ref) engine::Destroy(ref->GetObject());
        }
        return fired;
    }
    // Not owned. It dangles once the ship is destroyed and a frame has run, so a test that
    // replaces the ship must assign it again.
    PlayerController1* ship = nullptr;
};

// ---- arrival ----

TEST_F(ShipTest, ANewShipStartsAtTheLastKnownPlaceWithFreshPowerLevels) {
    // Each value is moved away from its starting level first, so that a reset can be told from a
    // value that was never touched.
    STATE::SetShotlevel(3);
    STATE::SetMultiplier(4);
    STATE::extrapoints = 3000;
    STATE::PowerupsThisLife = 2;
    STATE::Shields = 0.4f;
    engine::Destroy(ship->GetObject());
    // Lets the old ship go before the new one is made.
    RunFrames(1);
    ship = BringInShip({5.0f, 0.0f, -3.0f});
    EXPECT_EQ(ShipPosition(), glm::vec3(5.0f, 0.0f, -3.0f));
    EXPECT_EQ(ship->angle, 0.0f);
    EXPECT_EQ(STATE::shotlevel(), 1);
    EXPECT_EQ(STATE::multiplier(), 1);
    EXPECT_EQ(STATE::extrapoints, 0);
    EXPECT_EQ(STATE::PowerupsThisLife, 0);
    EXPECT_FLOAT_EQ(STATE::Shields, 0.4f) << "energies last from ship to ship";
    EXPECT_FLOAT_EQ(InteractionManager::CollisionRadius(ship->GetObject()), 1.1f);
}

TEST_F(ShipTest, PlaySceneBuildResetsTheArrivalPlaceAndEnergies) {
    PlayerController1::PlayersLastKnownLocation = {3, 0, 3};
    STATE::Fuel = 2.0f;
    STATE::Gunenergy = 0.5f;
    STATE::Shields = 0.5f;
    PlayerController1::InitGame();
    EXPECT_EQ(PlayerController1::PlayersLastKnownLocation(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(STATE::Fuel, 100.0f);
    EXPECT_FLOAT_EQ(STATE::Gunenergy + STATE::Shields, 0.0f);
}

// ---- flight ----

TEST_F(ShipTest, FullThrustApproachesItsTopSpeedAlongTheHeading) {
    // Fifteen seconds, long enough to settle. Each frame adds 55 / 60 and then keeps 0.99 of the
    // speed, which levels off at about 90.75. That is 1 percent under 55 / 0.6 = 91.67 and within
    // the 1.5 percent allowed.
    Fly(900, [] { STATE::CommandedThrust = 1.0f; });
    // The damping applied after each frame's thrust settles a little below the continuous limit.
    EXPECT_NEAR(glm::length(ship->velocity), 55.0f / 0.6f, 0.015f * 55.0f / 0.6f);
    EXPECT_NEAR(HeadingOf(ship->velocity), 0.0f, 0.01f);
    EXPECT_GT(ShipPosition().z, 600.0f);
    EXPECT_EQ(PlayerController1::PlayersLastKnownLocation(), ShipPosition());
}

TEST_F(ShipTest, WithoutThrustTheShipCoastsToAStop) {
    ship->velocity = {0.0f, 0.0f, 10.0f};
    RunFrames(60);
    // Each frame keeps 1 - 0.6 / 60 = 0.99 of the speed, so after one second 10 has fallen to
    // about 5.47.
    EXPECT_NEAR(glm::length(ship->velocity), 10.0f * std::pow(1.0f - 0.6f * kStep, 60.0f), 0.01f);
}

TEST_F(ShipTest, TurningRightTurnsClockwiseAndTheThirdPersonViewTurnsSlower) {
    const auto turnRight = [] {
        STATE::CommandedRelativeRotation = 1.0f;
        STATE::CommandedRotationStrength = 1.0f;
    };
    // A quarter of a second at 360 degrees a second would give 90 degrees without smoothing.
    Fly(15, turnRight);
    const float basicTurn = ship->angle;
    EXPECT_GT(basicTurn, 45.0f) << "toward +x";
    EXPECT_LT(basicTurn, 90.0f) << "the smoothing holds the first frames back";
    ship->angle = 0.0f;
    // The smoothed rotation is cleared along with the angle. Left over, it would give the second
    // turn a head start and spoil the ratio, which should be 144 / 360 = 0.4.
    ship->AccumulatingRotation = 0.0f;
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    Fly(15, turnRight);
    EXPECT_NEAR(ship->angle / basicTurn, 144.0f / 360.0f, 1e-3f);
}

TEST_F(ShipTest, AnAbsoluteHeadingIsTakenInOneFrame) {
    STATE::IsCommandingAbsoluteRotation = true;
    STATE::CommandedAbsoluteAngle = 135.0f;
    // Unlike a relative turn, this one is not smoothed, so a single frame is enough.
    RunFrames(1);
    EXPECT_FLOAT_EQ(ship->angle, 135.0f);
    EXPECT_FALSE(STATE::IsCommandingAbsoluteRotation) << "commands are cleared every frame";
}

TEST_F(ShipTest, EngineSoundFollowsThrustAtTheSoundLevel) {
    const auto thrust = [] { STATE::CommandedThrust = 1.0f; };
    Fly(60, thrust);
    engine::AudioSource* engineSound = ship->os_engine->azz.Get();
    ASSERT_NE(engineSound, nullptr);
    EXPECT_EQ(engineSound->GetObject()->parent(), ship->GetObject());
    EXPECT_TRUE(engineSound->loop);
    EXPECT_NEAR(engineSound->volume, 0.5f, 1e-3f);
    SETTINGS::SetSFXValue(1);
    Fly(60, thrust);
    EXPECT_NEAR(engineSound->volume, 0.05f, 1e-3f);
    SETTINGS::SetSFXValue(0);
    Fly(60, thrust);
    EXPECT_NEAR(engineSound->volume, 0.0f, 1e-3f);
}

// ---- firing ----

TEST_F(ShipTest, FiringRhythmByFiringOptions) {
    // 0.3 s is 18 frames; the timer adds up frame steps in floats, so an interval may take one more.
    struct Case { bool autofire; bool repeat; bool held; int first; int interval; };
    const Case cases[] = {
        {true, false, false, 18, 18},  // autofire alone
        {false, true, true, 1, 18},    // a press fires at once, holding fires again every 0.3 s
        {true, true, true, 1, 9},      // both: the timer runs twice as fast
        {false, false, true, 1, 0},    // only the press
    };
    for (const Case& c : cases) {
        SETTINGS::SetAutofireEnabled(c.autofire);
        SETTINGS::SetRepeatfireEnabled(c.repeat);
        // Every case starts with an empty timer and no remembered press, so a button held from
        // frame 1 counts as newly pressed and nothing carries over from the case before.
        STATE::TimeSinceLastShot = 0.0f;
        STATE::CommandedFire1Previous = false;
        const std::vector<int> fired = ShotFrames(80, [&](int) { return c.held; });
        const std::string label = "autofire " + std::to_string(c.autofire) + " repeat " + std::to_string(c.repeat);
        ASSERT_FALSE(fired.empty()) << label;
        EXPECT_GE(fired[0], c.first) << label;
        EXPECT_LE(fired[0], c.first + 1) << label;
        // An interval of 0 stands for no repeat. Otherwise the count must reach what the slowest
        // permitted rhythm gives: for autofire alone with a first shot at 18, (80 - 18) / 19 + 1 =
        // 4 in whole numbers.
        if (c.interval == 0) EXPECT_EQ(fired.size(), 1u) << label;
        else EXPECT_GE(fired.size(), static_cast<size_t>((80 - fired[0]) / (c.interval + 1) + 1)) << label;
        for (size_t i = 1; i < fired.size(); ++i) {
            EXPECT_GE(fired[i] - fired[i - 1], c.interval) << label;
            EXPECT_LE(fired[i] - fired[i - 1], c.interval + 1) << label;
        }
        STATE::CommandedFire1 = false;
        RunFrames(1);
    }
}

TEST_F(ShipTest, RepeatFireReleasedAndPressedAgainFiresAtOnce) {
    // Held for frames 1 to 4, released for 5 and 6, pressed again at 7. That is far sooner than
    // the 18 frames of the repeat timer, so the second shot comes from the press, and the run ends
    // before a timed one could follow.
    const std::vector<int> fired = ShotFrames(12, [](int f) { return f != 5 && f != 6; });
    EXPECT_EQ(fired, (std::vector<int>{1, 7}));
}

TEST_F(ShipTest, VolleysSpreadByShotLevel) {
    struct Case { int level; std::vector<float> spread; };
    const Case cases[] = {{1, {0.0f}}, {2, {5.0f, -5.0f}}, {3, {0.0f, -8.0f, 8.0f}}};
    ship->angle = 30.0f;
    for (const Case& c : cases) {
        for (int volley = 0; volley < 2; ++volley) {  // the double shot keeps its order from volley to volley
            STATE::SetShotlevel(c.level);
            const int before = STATE::cs_thisgame().shots_fired;
            STATE::CommandedFire1 = true;
            // Makes the command count as a new press, whatever the last volley left behind.
            STATE::CommandedFire1Previous = false;
            RunFrames(1);
            const auto shots = NewShots(before);
            ASSERT_EQ(shots.size(), c.spread.size()) << "level " << c.level;
            for (size_t i = 0; i < shots.size(); ++i) {
                // Shots come in the order of the spread list: at level 3 with the ship at 30
                // degrees the headings are 30, 22 and 38.
                EXPECT_NEAR(HeadingOf(shots[i]->velocity), 30.0f + c.spread[i], 1e-3f) << c.level << " barrel " << i;
                EXPECT_NEAR(glm::length(shots[i]->velocity), 20.0f, 1e-3f) << "from a ship at rest";
                // The shots have not moved yet in the frame that made them; one step at speed 20
                // would already put them about 1.53 away.
                EXPECT_NEAR(glm::length(shots[i]->transform().position() - ShipPosition()), 1.2f, 1e-3f);
            }
            for (const auto& ref : *InteractionManager::shots)
                if (ref) engine::Destroy(ref->GetObject());
            // Lets the destroyed shots go. The six volleys make 12 shots in all, more than the 9
            // that a triple shot may have in flight.
            RunFrames(1);
        }
    }
}

TEST_F(ShipTest, ShotsInheritTheShipsVelocity) {
    ship->velocity = {3.0f, 0.0f, 4.0f};
    STATE::CommandedFire1 = true;
    RunFrames(1);
    const auto shots = NewShots(0);
    ASSERT_EQ(shots.size(), 1u);
    // Read after the frame, so this is the damped velocity of about (2.97, 0, 3.96). The shot must
    // have taken that one: the undamped (3, 0, 4) would miss the tolerance.
    const glm::vec3 expected = ship->velocity + glm::vec3(0.0f, 0.0f, 20.0f);
    EXPECT_NEAR(glm::length(shots[0]->velocity - expected), 0.0f, 1e-3f);
}

TEST_F(ShipTest, AFullShotLimitRefusesTheFourthTripleVolleyAndStopsTheChargeSparks) {
    STATE::SetShotlevel(3);
    for (int volley = 1; volley <= 4; ++volley) {
        STATE::CommandedFire1 = true;
        STATE::CommandedFire1Previous = false;
        RunFrames(1);
        // The counter goes 3, 6, 9 and stays at 9. Shots live for two seconds, so none of them
        // expires during these four frames.
        EXPECT_EQ(STATE::cs_thisgame().shots_fired, std::min(volley, 3) * 3) << "volley " << volley;
        EXPECT_EQ(STATE::ChargingFire1ForExternalUse, volley < 3);
    }
    // The spark time is set to 0.25 and already loses one step in the same frame.
    EXPECT_FLOAT_EQ(STATE::PostFireSparking, 0.25f - kStep) << "even a refused volley sparks";
}

TEST_F(ShipTest, FireBookkeepingEachFrame) {
    STATE::CommandedFire1 = true;
    RunFrames(1);
    // The command is remembered before it is cleared. In the other order a held button would look
    // like a new press in every frame.
    EXPECT_TRUE(STATE::CommandedFire1Previous);
    EXPECT_FALSE(STATE::CommandedFire1) << "cleared for the input layer to set again";
    EXPECT_NEAR(STATE::Fire1ChargeLevel, kStep, 1e-6f);
    EXPECT_NEAR(STATE::PostFireSparking, 0.25f - kStep, 1e-6f);
    RunFrames(1);
    // No command was set for this second frame, so it counts as a release and the charge falls
    // straight to zero.
    EXPECT_FALSE(STATE::CommandedFire1Previous);
    EXPECT_EQ(STATE::Fire1ChargeLevel, 0.0f);
}

TEST_F(ShipTest, AStoppedClockIgnoresCommands) {
    STATE::MasterSetRunning(false);
    STATE::CommandedFire1 = true;
    STATE::CommandedThrust = 1.0f;
    STATE::CommandedPhaze = true;
    RunFrames(1);
    EXPECT_EQ(STATE::cs_thisgame().shots_fired, 0);
    EXPECT_EQ(engine::FindComponent<PhazeController>(), nullptr);
    EXPECT_EQ(PlayerController1::AccumulatingThrust, 0.0f);
}

// ---- hits ----

TEST_F(ShipTest, ArcadeHitsDestroyTheShipWithAFlashScaledBySpeed) {
    ship->velocity = {0.0f, 0.0f, 11.0f};
    // Called directly with no frame in between, so the speed is still the full 11 when the flash
    // is worked out.
    ship->YouWereHitByARock({1.0f, 0.0f, 0.0f});
    // The reference reads as empty at once, before any frame has removed the ship.
    EXPECT_FALSE(STATE::pc1);
    EXPECT_TRUE(STATE::YouDiedThisWave);
    EXPECT_EQ(STATE::PerfectWaveBonus, 0);
    EXPECT_NEAR(CameraColorController::DeathIntensity, 0.5f, 1e-3f);
    EXPECT_TRUE(SoundWasAskedFor("boom_digital"));
    EXPECT_TRUE(MessageTexts().empty()) << "off television the ship shows no message";
}

TEST_F(ShipTest, TelevisionShowsGameOverAtOnceWhenTheLastShipIsLost) {
    UseDevice("tv");
    // No ships in reserve, so the loss of this one ends the game.
    STATE::ships = 0;
    ship->YouWereShotByAnAlien({1.0f, 0.0f, 0.0f});
    RunFrames(1);
    ASSERT_NE(FindMessage("GAME OVER!"), nullptr);
    EXPECT_EQ(FindMessage("GAME OVER!")->lineNo, SlidingMessage::LinenoForGameOver);
    bool spoke = false;
    // 40 frames are about 0.67 seconds, enough for the half-second delay. Any of the game-over
    // lines will do, as the test does not fix which one is spoken.
    for (int f = 0; f < 40 && !spoke; ++f) {
        RunFrames(1);
        for (const std::string& line : AUDIO::GameOverLines())
            spoke = spoke || SoundWasAskedFor(AUDIO::VocoderPrefix + line);
    }
    EXPECT_TRUE(spoke) << "a game-over line half a second later";
}

TEST_F(ShipTest, CampaignShieldsTakeTheHitAndPushTheShipAway) {
    UseCampaign();
    engine::Destroy(ship->GetObject());
    RunFrames(1);
    // The first ship was made before the switch to the campaign, so a new one is brought in, and
    // it must carry the shield sparkle.
    ship = BringInShip();
    ASSERT_TRUE(ship->pssc);
    STATE::Shields = 0.5f;
    ship->YouWereHitByARock({-2.0f, 0.0f, 0.0f});  // struck from +x
    ASSERT_TRUE(STATE::pc1);
    // A hit costs between 0.15 and 0.2 of the shields, so 0.5 drops to a value from 0.3 to 0.35.
    EXPECT_GE(STATE::Shields, 0.3f - 1e-6f);
    EXPECT_LE(STATE::Shields, 0.35f + 1e-6f);
    EXPECT_LT(ship->velocity.x, -1.0f + 1e-6f) << "pushed away from the rock";
    EXPECT_FLOAT_EQ(ship->pssc->time, 1.0f);

    // Less than the smallest cost of a hit, so this one destroys the ship, and the shields stop at
    // zero instead of going negative.
    STATE::Shields = 0.1f;
    ship->YouWereHitByARock({-2.0f, 0.0f, 0.0f});
    EXPECT_FALSE(STATE::pc1);
    EXPECT_FLOAT_EQ(STATE::Shields, 0.0f);
}

}  // namespace
