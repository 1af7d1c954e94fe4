/*
 * Plays whole games in the fixture's world and checks what they leave in STATE,
 * InteractionManager, the counters and Prefs. A test starts a game, waits for a ship or hands the
 * flying to Pilot, then runs frames until a condition holds or a frame limit is spent. Flying is
 * done by setting the command fields in STATE, not by moving the ship. Some delays are bracketed
 * by one check just before the event is due and one just after, so a changed delay in the game
 * breaks the pair of run lengths around it.
 */
#include "tests/game/WorldFixture.h"

#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

class WholeGameTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The end of a game makes this scene the active one, so it needs an entry. An empty
        // builder will do, because the tests look only at the scene's name.
        if (!engine::SceneManager::IsRegistered(STATE::s_HighscoresScene))
            engine::SceneManager::Register(STATE::s_HighscoresScene, [] {});
    }
    void WaitForShip() {
        // A failed ASSERT leaves only this helper, not the test that called it. The limit of 240
        // frames leaves room beyond the two and a half seconds a ship takes to arrive.
        ASSERT_GT(FramesUntil([] { return static_cast<bool>(STATE::pc1); }, 4 * 60), 0);
        RunFrames(1);  // the ship starts
    }
    // Loses the ship to a rock dropped on it; returns where it was lost.
    glm::vec3 LoseShipToARock() {
        // Dropped on the ship's own centre, the rock overlaps it whatever the radii, so the next
        // frame's collision pass is enough.
        MakeRock(AsteroidFactory::LARGE, ShipPosition());
        RunFrames(1);
        EXPECT_FALSE(STATE::pc1);
        return PlayerController1::PlayersLastKnownLocation;
    }
};

// A pilot that turns to the nearest target with some lead, fires while shots are to spare, closes in on
// far targets and phases out when something is about to strike.
void Pilot() {
    PlayerController1* ship = STATE::pc1().Get();
    // A phased-out ship still exists but its object is inactive, and then no commands are given.
    if (!ship || !ship->GetObject()->activeInHierarchy()) return;
    const glm::vec3 me = ship->transform().position();
    float best = std::numeric_limits<float>::max();
    glm::vec3 aim(0.0f);
    bool danger = false;
    const auto consider = [&](const engine::ObjectRef& ref, glm::vec3 velocity) {
        engine::Object* o = ref.Get();
        if (!o || o->IsDestroyed()) return;
        const glm::vec3 at = o->transform().position();
        const float distance = glm::length(at - me);
        // Measured from the target's surface: a large rock of radius 1.5 counts as danger once its
        // centre is closer than 5 units.
        if (distance < InteractionManager::CollisionRadius(o) + 3.5f) danger = true;
        if (distance < best) {
            best = distance;
            // The lead is the target's travel during distance / 20 seconds. A rock 10 units away
            // moving at 3 units a second is aimed at 1.5 units ahead of its centre.
            aim = at + velocity * (distance / 20.0f);
        }
    };
    for (const auto& ref : *InteractionManager::asteroids) {
        const auto* rock = ref ? ref->GetComponent<AsteroidController>() : nullptr;
        consider(ref, rock ? rock->velocity : glm::vec3(0.0f));
    }
    // Saucers are given no velocity, so the pilot aims at where they are now.
    for (const auto& ref : *InteractionManager::aliens) consider(ref, glm::vec3(0.0f));
    // Bombs only raise the alarm; they never become the target to aim at.
    for (const auto& ref : *InteractionManager::bombs)
        if (ref && glm::length(ref->transform().position() - me) < 3.0f) danger = true;
    if (danger) STATE::CommandedPhaze = true;
    // With no rock or saucer left there is nothing to aim at. The phase-out comes before this
    // return because a bomb alone can still be a danger.
    if (best == std::numeric_limits<float>::max()) return;
    STATE::IsCommandingAbsoluteRotation = true;
    // With x as the first argument, 0 degrees points along +z and a target straight along +x gives
    // 90.
    STATE::CommandedAbsoluteAngle = std::atan2(aim.x - me.x, aim.z - me.z) * 180.0f / 3.14159265f;
    // A fresh press every other frame, but never one that would retire a shot still on its way.
    STATE::CommandedFire1 = engine::Time::FrameCount() % 2 == 0 && InteractionManager::ShotsInFlight() < STATE::MAXSHOTS();
    if (best > 25.0f && glm::length(ship->velocity) < 15.0f) STATE::CommandedThrust = 1.0f;  // close in on far targets
}

TEST_F(WholeGameTest, AGameOpensEmptyThenTheFirstWaveThenTheFirstShip) {
    StartGame();
    EXPECT_EQ(engine::SceneManager::ActiveScene().name, "playing_micro");
    EXPECT_TRUE(STATE::IsRunning());
    EXPECT_EQ(STATE::ships, 4);
    // The checks fall at 0.9, 1.1, 2.4 and 2.6 seconds, on either side of the wave at 1 and the
    // ship at 2.5. The arrival takes one ship from the supply, hence 4 and then 3.
    RunSeconds(0.9f);
    EXPECT_EQ(STATE::wave, 0);
    EXPECT_EQ(Count(InteractionManager::asteroids), 0);
    RunSeconds(0.2f);
    EXPECT_EQ(STATE::wave, 1);
    EXPECT_EQ(Count(InteractionManager::asteroids), 4);
    EXPECT_NE(FindMessage("WAVE 1!"), nullptr);
    RunSeconds(1.3f);
    EXPECT_FALSE(STATE::pc1);
    RunSeconds(0.2f);
    ASSERT_TRUE(STATE::pc1);
    EXPECT_EQ(STATE::ships, 3);
    EXPECT_TRUE(STATE::IsInActualGame);
}

TEST_F(WholeGameTest, ASeededGameClearsTheFirstWave) {
    StartGame();
    Drive(Pilot);
    const int frames = FramesUntil([] { return STATE::wave >= 2; }, 90 * 60);
    ASSERT_GT(frames, 0) << "wave 1 not cleared; rocks left " << Count(InteractionManager::asteroids);
    const CounterSet& cs = STATE::cs_thisgame();
    EXPECT_EQ(cs.destroyed_asteroids_large, 4);
    // The bounds allow each of the four large rocks one to three medium pieces, and each medium
    // rock at least one small piece.
    EXPECT_GE(cs.destroyed_asteroids_medium, 4);
    EXPECT_GE(cs.destroyed_asteroids_small, cs.destroyed_asteroids_medium);
    EXPECT_LE(cs.destroyed_asteroids_medium, 12);
    EXPECT_GE(cs.shots_hit, cs.destroyed_asteroids_large + cs.destroyed_asteroids_medium + cs.destroyed_asteroids_small -
                                (STATE::YouDiedThisWave ? 4 : 0));
    EXPECT_GT(cs.shots_fired, 0);  // not an upper bound for hits: a shot overlapping two rocks hits both
    EXPECT_EQ(cs.waves_completed, 1);
    // The least a cleared wave can pay: 80 for the large rocks, 200 for four medium and 400 for
    // four small, 680 together.
    EXPECT_GE(STATE::score, 4 * 20 + 4 * 50 + 4 * 100);
    EXPECT_NE(FindMessage("WAVE 2!"), nullptr);
    EXPECT_EQ(STATE::gamesOver, 0);
}

TEST_F(WholeGameTest, AThirdPersonWaveEndsOnceTooFewRocksRemainToWrap) {
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    StartGame();
    Drive(Pilot);
    ASSERT_GT(FramesUntil([] { return STATE::wave == 1; }, 2 * 60), 0);
    const int large = Count(InteractionManager::asteroids);
    EXPECT_GE(large, 6);
    EXPECT_LE(large, 8);
    std::vector<engine::ObjectRef> seen;  // every rock of the wave, pieces included
    const auto waveOver = [&] {
        // The wave is tested before the rocks are gathered. Otherwise the rocks of wave 2 would
        // enter the list and count as drifted away.
        if (STATE::wave >= 2) return true;
        for (const auto& ref : *InteractionManager::asteroids)
            if (ref && std::find(seen.begin(), seen.end(), ref) == seen.end()) seen.push_back(ref);
        return false;
    };
    ASSERT_GT(FramesUntil(waveOver, 120 * 60), 0);
    const CounterSet& cs = STATE::cs_thisgame();
    const int broken = cs.destroyed_asteroids_large + cs.destroyed_asteroids_medium + cs.destroyed_asteroids_small;
    // Rocks that were seen but never counted as destroyed must have left the field whole.
    const int driftedAway = static_cast<int>(seen.size()) - broken;
    EXPECT_GE(driftedAway, 1) << "the last rocks left unbroken";
    EXPECT_LE(driftedAway, 4) << "five rocks keep the wave wrapping";
}

TEST_F(WholeGameTest, TheNextShipArrivesTwoAndAHalfSecondsLaterWhereTheLastWasLost) {
    StartGame();
    WaitForShip();
    Fly(30, [] { STATE::CommandedThrust = 1.0f; });
    const glm::vec3 lost = LoseShipToARock();
    EXPECT_GT(lost.z, 1.0f) << "the ship had moved off the origin";
    EXPECT_TRUE(STATE::YouDiedThisWave);
    // Losing a ship does not lower the supply; the arrival of the next one does. It stood at 4,
    // went to 3 for the first ship and goes to 2 for the second.
    EXPECT_EQ(STATE::ships, 3);
    const int frames = FramesUntil([] { return static_cast<bool>(STATE::pc1); }, 4 * 60);
    EXPECT_NEAR((frames + 1) * kStep, 2.5f, 2.5f * kStep);
    RunFrames(1);  // the new ship starts
    EXPECT_EQ(ShipPosition(), lost);
    EXPECT_EQ(STATE::ships, 2);
}

TEST_F(WholeGameTest, LosingTheLastShipEndsTheGame) {
    // Stored before the game starts, so the 4 expected at the end shows that the finished game was
    // added to the old total, not written over it.
    engine::Prefs::SetInt(std::string(CounterSet::s_prefix_alltime) + CounterSet::s_GamesCompleted, 3);
    StartGame();
    WaitForShip();
    // Set once the ship is in play, which makes that ship the last one.
    STATE::ships = 0;
    STATE::AddScore(1000);
    LoseShipToARock();
    // Read after the loss, so that anything the ram itself scored is included.
    const int finalScore = STATE::score;
    RunSeconds(2.4f);
    EXPECT_EQ(STATE::gamesOver, 0);
    RunSeconds(0.2f);
    ASSERT_EQ(STATE::gamesOver, 1);
    EXPECT_FALSE(STATE::IsInActualGame);
    EXPECT_EQ(STATE::cs_thisgame().games_completed, 1);
    EXPECT_EQ(engine::Prefs::GetInt(std::string(CounterSet::s_prefix_alltime) + CounterSet::s_GamesCompleted), 4);
    EXPECT_GT(engine::Prefs::GetFloat(std::string(CounterSet::s_prefix_alltime) + CounterSet::s_TimePlayed), 3.0f);
    EXPECT_EQ(HighScoreLocal::GetScore(0), finalScore);
    EXPECT_EQ(engine::SceneManager::ActiveScene().name, STATE::s_HighscoresScene);
    EXPECT_EQ(STATE::score, finalScore);
}

TEST_F(WholeGameTest, PauseFreezesEverything) {
    StartGame();
    WaitForShip();
    Fly(20, [] {
        STATE::CommandedThrust = 1.0f;
        STATE::CommandedFire1 = true;
    });
    ASSERT_GT(InteractionManager::ShotsInFlight(), 0);
    // Empty refs are skipped, so a rock or shot that vanishes or appears changes the length and
    // the comparison fails as surely as for one that moved.
    const auto snapshot = [] {
        std::vector<glm::vec3> at;
        for (const auto& ref : *InteractionManager::asteroids)
            if (ref) at.push_back(ref->transform().position());
        for (const auto& ref : *InteractionManager::shots)
            if (ref) at.push_back(ref->transform().position());
        at.push_back(ShipPosition());
        at.push_back(engine::Camera::Main()->transform().position());
        return at;
    };
    const engine::Ref<SlidingMessage> message = SlidingMessage::Create("paused", 2);
    // The message has to be caught in mid-slide; once at rest, its x would stay the same without
    // any pause.
    RunFrames(5);  // sliding in
    const float played = STATE::cs_thisgame().time_played;
    const float noSaucer = InteractionManager::timeSinceNoZunnSaucer;
    const glm::vec3 shipBefore = ShipPosition();
    const std::vector<glm::vec3> before = snapshot();
    const float messageX = message->r.x;

    STATE::MasterSetRunning(false);
    // Commands keep coming during the pause, so this also shows that they are ignored, not merely
    // that nobody flew.
    Fly(120, [] {
        STATE::CommandedThrust = 1.0f;
        STATE::CommandedFire1 = engine::Time::FrameCount() % 2 == 0;
        STATE::CommandedPhaze = true;
    });
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(STATE::cs_thisgame().time_played, played);
    EXPECT_EQ(InteractionManager::timeSinceNoZunnSaucer, noSaucer);
    EXPECT_TRUE(Ship()->GetObject()->activeSelf()) << "no phase-out while paused";
    ASSERT_TRUE(message) << "messages wait out the pause";
    EXPECT_EQ(message->r.x, messageX);
    EXPECT_EQ(ShipPosition(), shipBefore);

    STATE::MasterSetRunning(true);
    RunFrames(10);
    EXPECT_NE(snapshot(), before);
    EXPECT_GT(STATE::cs_thisgame().time_played, played);
}

}  // namespace
