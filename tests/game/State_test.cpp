/*
 * Checks the rules kept in the game's static state: clamped levels, scoring and extra ships,
 * energies, inputs, play time, and what is stored when a game starts or ends. Most tests write the
 * static fields directly, call one rule and read the fields back, with no play scene running. The
 * fixture puts the statics back to their starting values around each test, so a test begins in the
 * basic view on a touch device. Saved values pass through Prefs, and several tests write a
 * preference before the first call that reads it. The game-over tests play a short scripted game
 * and then look at the totals, the saved scores and the next scene.
 */
#include "tests/game/WorldFixture.h"

#include "campaign/SkarversGameController.h"
#include "game/Salvage.h"
#include "menus/mainmenu_tv.h"

#include "engine/prefs/Prefs.h"

#include <cmath>

using engine::Prefs;

namespace {

// Adds nothing to the fixture; it gives these tests their own group name and a base for the
// game-over tests.
class StateTest : public WorldTest {};

// ---- derived properties ----

TEST_F(StateTest, MultiplierAndShotLevelReadClampedAndWriteTheClampBack) {
    struct Case { int stored; int multiplier; int shotlevel; };
    // The multiplier is held to 1 through 5 and the shot level to 1 through 3. A stored 4
    // therefore reads as 4 for the one and 3 for the other, while -3 reads as 1 for both.
    for (const Case& c : {Case{-3, 1, 1}, Case{0, 1, 1}, Case{2, 2, 2}, Case{3, 3, 3}, Case{4, 4, 3}, Case{9, 5, 3}}) {
        // The raw fields are set here, past the clamping setters, so that the reads have something
        // to correct.
        STATE::_multiplier = c.stored;
        STATE::_shotlevel = c.stored;
        EXPECT_EQ(STATE::multiplier(), c.multiplier) << c.stored;
        EXPECT_EQ(STATE::_multiplier, c.multiplier) << "the read stores the clamped value";
        EXPECT_EQ(STATE::shotlevel(), c.shotlevel) << c.stored;
        EXPECT_EQ(STATE::_shotlevel, c.shotlevel);
        STATE::SetMultiplier(c.stored);
        EXPECT_EQ(STATE::_multiplier, c.multiplier) << "writing clamps too";
    }
}

TEST_F(StateTest, ShotLimitFollowsShotLevelAndView) {
    struct Case { ZunnViewMode view; int level; int maxshots; };
    // The limit is the level times 3 in the basic view and times 4 in third person, so level 2
    // allows 6 or 8 shots.
    for (const Case& c : {Case{ZunnViewMode::BASIC, 1, 3}, Case{ZunnViewMode::BASIC, 2, 6}, Case{ZunnViewMode::BASIC, 3, 9},
                          Case{ZunnViewMode::THIRD, 1, 4}, Case{ZunnViewMode::THIRD, 2, 8}, Case{ZunnViewMode::THIRD, 3, 12}}) {
        SETTINGS::SetzunnViewMode(c.view);
        STATE::SetShotlevel(c.level);
        EXPECT_EQ(STATE::MAXSHOTS(), c.maxshots) << static_cast<int>(c.view) << " level " << c.level;
    }
}

TEST_F(StateTest, ModeDependentFiguresAndAttractMode) {
    EXPECT_EQ(STATE::AsteroidsRequiredToContinueWave(), 1);
    EXPECT_FLOAT_EQ(STATE::WorldSizePercentageAboveViewport(), 0.1f);
    EXPECT_FLOAT_EQ(STATE::MinimumGoodDropInterval(), 15.0f);
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    EXPECT_EQ(STATE::AsteroidsRequiredToContinueWave(), 5);
    EXPECT_FLOAT_EQ(STATE::WorldSizePercentageAboveViewport(), 1.0f);
    EXPECT_FLOAT_EQ(STATE::MinimumGoodDropInterval(), 20.0f);
    // The view is still third person here, so the return to 1 and 0.1 shows that attract mode
    // overrides it.
    STATE::IsAttractMode = true;
    EXPECT_EQ(STATE::AsteroidsRequiredToContinueWave(), 1);
    EXPECT_FLOAT_EQ(STATE::WorldSizePercentageAboveViewport(), 0.1f);
}

TEST_F(StateTest, PauseHintDependsOnTheDevice) {
    struct Case { const char* device; const char* hint; };
    for (const Case& c : {Case{"tv", ""}, Case{"", "tap here to pause\ntap ship to phase"},
                          Case{"pc", "press ESC to pause\npress TAB to phase"}}) {
        UseDevice(c.device);
        EXPECT_EQ(STATE::s_PauseButtonTextString(), c.hint) << c.device;
    }
}

// ---- scoring ----

TEST_F(StateTest, ExtraShipsComeAtRisingThresholds) {
    // The gap between thresholds grows by 10000 each time: 10000 to 20000, then 20000 more to
    // 40000, 30000 more to 70000, and so on to 160000. Steps of 500 land exactly on every
    // threshold, so the recorded scores are the thresholds themselves, and reaching one is enough
    // to earn the ship.
    std::vector<int> awardedAt;
    while (STATE::score < 160000) {
        const int before = STATE::ships;
        STATE::AddScore(500);
        if (STATE::ships > before) awardedAt.push_back(STATE::score);
    }
    EXPECT_EQ(awardedAt, (std::vector<int>{10000, 20000, 40000, 70000, 110000, 160000}));
    EXPECT_TRUE(SoundWasAskedFor("lunar020"));
}

TEST_F(StateTest, OneExtraShipPerCallEvenAcrossTwoThresholds) {
    // 25000 points pass both 10000 and 20000, but a call checks one threshold and then raises it.
    // The next call compares 25000 with 20000 and awards again; the third compares it with 40000
    // and does not.
    STATE::AddScore(25000);
    EXPECT_EQ(STATE::ships, 1);
    EXPECT_EQ(STATE::bonus, 20000);
    STATE::AddScore(0);  // still at or above the next threshold
    EXPECT_EQ(STATE::ships, 2);
    EXPECT_EQ(STATE::bonus, 40000);
    STATE::AddScore(0);
    EXPECT_EQ(STATE::ships, 2);
}

TEST_F(StateTest, PointsAreMultipliedIntoScoreAndCounter) {
    STATE::SetMultiplier(3);
    STATE::AddScore(100);
    EXPECT_EQ(STATE::score, 300);
    // The counter takes the multiplied points, 100 * 3, and not the 100 passed in.
    EXPECT_EQ(STATE::cs_thisgame().points_scored, 300);
}

TEST_F(StateTest, AwardsShowTheirMessageOnTheThirdLineAndSpeak) {
    // A null voice means that the row makes no claim about sound.
    struct Step { void (*award)(); const char* message; const char* voice; };
    // The rows build on each other, starting from shot level 1 and multiplier 1, so their order
    // matters. The repeated last row of each kind shows that an award at the top still gives its
    // message but raises nothing.
    const Step steps[] = {
        {STATE::AwardShotPowerup, "DOUBLE SHOTS!", "vocoder/vocoder_double_shots"},
        {STATE::AwardShotPowerup, "TRIPLE SHOTS!", "vocoder/vocoder_triple_shots"},
        {STATE::AwardShotPowerup, "TRIPLE SHOTS!", "vocoder/vocoder_triple_shots"},  // at the top already
        {STATE::AwardMultiplier, "ALL POINTS 2x!", "vocoder/vocoder_multiplier"},
        {STATE::AwardMultiplier, "ALL POINTS 3x!", nullptr},
        {STATE::AwardMultiplier, "ALL POINTS 4x!", nullptr},
        {STATE::AwardMultiplier, "ALL POINTS 5x!", nullptr},
        {STATE::AwardMultiplier, "ALL POINTS 5x!", nullptr},
    };
    for (const Step& s : steps) {
        // The old message is removed and a frame is run, so that the list compared below holds
        // just the new one.
        SlidingMessage::Reset();
        RunFrames(1);
        s.award();
        ASSERT_EQ(MessageTexts(), std::vector<std::string>{s.message});
        EXPECT_EQ(FindMessage(s.message)->lineNo, SlidingMessage::LinenoForPowerups);
        if (s.voice) {
            EXPECT_TRUE(SoundWasAskedFor(s.voice)) << s.voice;
        }
    }
    EXPECT_EQ(STATE::shotlevel(), 3);
    EXPECT_EQ(STATE::multiplier(), 5);
}

// ---- energies ----

TEST_F(StateTest, ShieldsHoldWhileSomethingIsLeft) {
    struct Case { float shields; float hit; bool held; float left; };
    // A hit equal to what is left is still held and leaves 0. A larger one, 0.6 against 0.5, fails
    // and leaves 0 instead of a negative rest.
    for (const Case& c : {Case{0.5f, 0.5f, true, 0.0f}, Case{0.5f, 0.2f, true, 0.3f}, Case{0.5f, 0.6f, false, 0.0f},
                          Case{0.0f, 0.01f, false, 0.0f}}) {
        STATE::Shields = c.shields;
        EXPECT_EQ(STATE::ConsumeShields(c.hit), c.held) << c.shields << " - " << c.hit;
        EXPECT_NEAR(STATE::Shields, c.left, 1e-6f);
    }
}

TEST_F(StateTest, EnergiesAreCappedAboveOnly) {
    STATE::Gunenergy = 0.9f;
    STATE::AddGunenergy(0.3f);
    EXPECT_FLOAT_EQ(STATE::Gunenergy, 1.0f);
    STATE::Gunenergy = 0.2f;
    STATE::AddGunenergy(-0.5f);
    // 0.2 - 0.5 is kept as -0.3: gun energy may go into debt, and later gains have to pay that off
    // first.
    EXPECT_FLOAT_EQ(STATE::Gunenergy, -0.3f);
    STATE::Shields = 0.95f;
    STATE::AddShields(0.25f);
    EXPECT_FLOAT_EQ(STATE::Shields, 1.0f);
}

TEST_F(StateTest, FuelBurnsOnlyInTheCampaignAndAnEmptyTankEndsTheGame) {
    STATE::Fuel = 1.0f;
    // In arcade mode even an absurd amount burns nothing and ends no game.
    STATE::ConsumeFuel(1000.0f);
    EXPECT_FLOAT_EQ(STATE::Fuel, 1.0f);
    EXPECT_EQ(STATE::gamesOver, 0);

    UseCampaign();
    STATE::ConsumeFuel(0.25f);
    EXPECT_FLOAT_EQ(STATE::Fuel, 0.75f);
    EXPECT_EQ(STATE::gamesOver, 0);
    // Quarters are exact in floating point, so 1 - 0.25 - 0.75 is exactly 0. The game ends at that
    // point and does not wait for a negative value.
    STATE::ConsumeFuel(0.75f);  // exactly empty
    EXPECT_FLOAT_EQ(STATE::Fuel, 0.0f);
    EXPECT_EQ(STATE::gamesOver, 1);
}

// ---- inputs, clock, screen, utilities ----

TEST_F(StateTest, ZeroingInputsKeepsThePreviousFireUnlessAsked) {
    STATE::IsCommandingAbsoluteRotation = true;
    STATE::CommandedAbsoluteAngle = 30.0f;
    STATE::CommandedRelativeRotation = -1.0f;
    STATE::CommandedRotationStrength = 1.0f;
    STATE::CommandedThrust = 1.0f;
    STATE::CommandedFire1 = true;
    STATE::CommandedFire1Previous = true;
    STATE::CommandedPhaze = true;
    // The flag decides about the previous fire state alone; the current commands are cleared
    // either way. Keeping it lets a held button still be told from a new press.
    STATE::ZeroPlayerInputs(false);
    EXPECT_FALSE(STATE::IsCommandingAbsoluteRotation || STATE::CommandedFire1 || STATE::CommandedPhaze);
    EXPECT_EQ(STATE::CommandedAbsoluteAngle + STATE::CommandedRelativeRotation + STATE::CommandedRotationStrength +
                  STATE::CommandedThrust, 0.0f);
    EXPECT_TRUE(STATE::CommandedFire1Previous);
    STATE::ZeroPlayerInputs(true);
    EXPECT_FALSE(STATE::CommandedFire1Previous);
}

TEST_F(StateTest, PlayTimeGrowsOnlyWhileTheClockRuns) {
    STATE::MasterSetRunning(true);
    EXPECT_TRUE(STATE::IsRunning());
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        // No play scene runs here, so MyUpdate is called by hand once per frame; 60 frames make
        // one second of play time.
        STATE::MyUpdate();
    }
    EXPECT_TRUE(STATE::IsInActualGame);
    EXPECT_NEAR(STATE::cs_thisgame().time_played, 1.0f, 1e-3f);
    STATE::MasterSetRunning(false);
    EXPECT_FALSE(STATE::IsRunning());
    // The same 60 frames with the clock stopped must leave the total at one second.
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        STATE::MyUpdate();
    }
    EXPECT_NEAR(STATE::cs_thisgame().time_played, 1.0f, 1e-3f);
}

TEST_F(StateTest, PauseAreaRunsFromTheTopToTwiceTheButtonHeight) {
    STATE::SetPauseAreaRectangle({10.0f, 40.0f, 200.0f, 50.0f});
    // The area keeps the button's x and width, but starts at y 0 instead of 40 and is 2 * 50 = 100
    // high.
    EXPECT_EQ(STATE::r_pause_area, (GuiRect{10.0f, 0.0f, 200.0f, 100.0f}));
}

TEST_F(StateTest, FlatDistanceIgnoresHeightAndFindChildToleratesNoRoot) {
    // The heights 7 and -2 drop out, leaving the sides 3 and 4 and a distance of 5.
    EXPECT_FLOAT_EQ(STATE::FlatDistance({0, 7, 0}, {3, -2, 4}), 5.0f);
    EXPECT_EQ(STATE::FindChild(nullptr, "Exhaust"), nullptr);
    engine::Object* root = engine::CreateObject("root");
    engine::Object* child = engine::CreateObject("Body");
    child->SetParent(root);
    engine::Object* leaf = engine::CreateObject("Exhaust");
    leaf->SetParent(child);
    // The name is a path below the root, with a slash between levels, and the root's own name is
    // not part of it.
    EXPECT_EQ(STATE::FindChild(root, "Body/Exhaust"), leaf);
    EXPECT_EQ(STATE::FindChild(root, "Nope"), nullptr);
}

// ---- game start and end ----

TEST_F(StateTest, InitGameStartsAFreshGameAndClearsTheModesLastScore) {
    // Every value reset by InitGame is first set to something else, the saved preference included,
    // so that a reset that is left out shows.
    Prefs::SetInt("hszunnbasicLastArcadeScore", 4321);
    STATE::score = 99; STATE::wave = 7; STATE::bonus = 5; STATE::boninc = 5;
    STATE::IsAttractMode = true; STATE::YouDiedThisWave = true; STATE::PerfectWaveBonus = 300;
    STATE::PowerupsThisGame = STATE::PowerupsThisLife = STATE::PowerupsHighwater = 2;
    STATE::cs_thisgame().shots_fired = 12;

    STATE::InitGame();
    EXPECT_EQ(STATE::wave, 0);
    EXPECT_EQ(STATE::ships, 4);
    EXPECT_EQ(STATE::score, 0);
    EXPECT_EQ(STATE::bonus, 10000);
    EXPECT_EQ(STATE::boninc, 10000);
    EXPECT_FALSE(STATE::IsAttractMode || STATE::YouDiedThisWave);
    EXPECT_EQ(STATE::PerfectWaveBonus + STATE::PowerupsThisGame + STATE::PowerupsThisLife + STATE::PowerupsHighwater, 0);
    EXPECT_EQ(STATE::cs_thisgame().shots_fired, 0);
    EXPECT_EQ(Prefs::GetInt("hszunnbasicLastArcadeScore", -1), 0);

    UseCampaign();
    STATE::InitGame();
    // The same call gives 4 ships in arcade mode but 1 in the campaign, so the mode has to be
    // chosen before InitGame.
    EXPECT_EQ(STATE::ships, 1);
}

TEST_F(StateTest, LastScoreIsKeptPerMode) {
    // The view's name is part of the key, so the basic and third-person scores do not overwrite
    // each other.
    Prefs::SetInt("hszunnbasicLastArcadeScore", 1200);
    Prefs::SetInt("hszunnthirdLastArcadeScore", 3400);
    STATE::LoadLastAttainedScore();
    EXPECT_EQ(STATE::score, 1200);
    // Changing the view replaces STATE::score with that view's saved value, so a score that is
    // still needed must be saved before the change.
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);  // a mode change reloads it
    EXPECT_EQ(STATE::score, 3400);
    STATE::score = 5600;
    STATE::SaveLastArcadeScore();
    EXPECT_EQ(Prefs::GetInt("hszunnthirdLastArcadeScore", -1), 5600);
    EXPECT_EQ(Prefs::GetInt("hszunnbasicLastArcadeScore", -1), 1200);
}

TEST_F(StateTest, AllTimeCountersAreReadOnFirstUse) {
    // The preference has to be written before the first call of cs_alltime, which reads the saved
    // counters and then keeps them.
    Prefs::SetInt(std::string(CounterSet::s_prefix_alltime) + CounterSet::s_ShotsFired, 77);
    EXPECT_EQ(STATE::cs_alltime().shots_fired, 77);
    EXPECT_EQ(STATE::cs_thisgame().shots_fired, 0) << "this game's set reads nothing";
}

// Supplies the scenes that can follow a finished game and a short scripted game for each test to
// end.
class GameOverTest : public StateTest {
protected:
    void SetUp() override {
        // The base registers the game's own scenes first. The loop then fills just the gaps with
        // empty ones, so GameOver has somewhere to go.
        StateTest::SetUp();
        for (const char* scene : {STATE::s_HighscoresScene, "mainmenu"})
            if (!engine::SceneManager::IsRegistered(scene))
                engine::SceneManager::Register(scene, [] {});
    }
    // InitGame zeroes the score and counters, so the played values are set after it. The clock is
    // stopped before GameOver, which lets a test see the time scale back at 1, and the last frame
    // lets the requested scene become active.
    void PlayAndEnd() {
        STATE::InitGame();
        STATE::IsInActualGame = true;
        STATE::score = 2500;
        STATE::cs_thisgame().shots_fired = 10;
        STATE::cs_thisgame().destroyed_asteroids_large = 2;
        STATE::MasterSetRunning(false);
        STATE::GameOver();
        RunFrames(1);
    }
};

TEST_F(GameOverTest, CountersScoreAndClockAreSettledAndTheHighScoresFollow) {
    // Five earlier shots are stored before the all-time counters are first read, so this game's 10
    // make 15, both in memory and in Prefs.
    Prefs::SetInt(std::string(CounterSet::s_prefix_alltime) + CounterSet::s_ShotsFired, 5);
    PlayAndEnd();
    EXPECT_FALSE(STATE::IsInActualGame);
    EXPECT_TRUE(STATE::PlayGameOverAudioInHighscores);
    EXPECT_EQ(STATE::cs_alltime().shots_fired, 15);
    EXPECT_EQ(Prefs::GetInt(std::string(CounterSet::s_prefix_alltime) + CounterSet::s_ShotsFired), 15);
    EXPECT_EQ(Prefs::GetInt(Salvage::s_Salvage, -1), 10) << "two large rocks are five each";
    EXPECT_EQ(HighScoreLocal::GetScore(0), 2500);
    EXPECT_EQ(Prefs::GetInt("hszunnbasicLastArcadeScore", -1), 2500);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(STATE::gamesOver, 1);
    EXPECT_EQ(engine::SceneManager::ActiveScene().name, STATE::s_HighscoresScene);
    EXPECT_EQ(STATE::score, 2500) << "the following screens show the final values";
    EXPECT_EQ(STATE::cs_thisgame().shots_fired, 10) << "this game's counters stay until the next game";
}

TEST_F(GameOverTest, TelevisionGoesToItsOwnMenu) {
    // The device and the campaign are chosen before PlayAndEnd, because GameOver picks the next
    // scene from them.
    UseDevice("tv");
    PlayAndEnd();
    // The television menu when its scene exists, else the ordinary menu.
    const bool tvMenu = engine::SceneManager::IsRegistered(mainmenu_tv::s_SceneName);
    EXPECT_EQ(engine::SceneManager::ActiveScene().name, tvMenu ? mainmenu_tv::s_SceneName : "mainmenu");
}

TEST_F(GameOverTest, CampaignControllerIsRemoved) {
    UseCampaign();
    SkarversGameController::Create();
    // Without this check the test could pass for a controller that was not there to begin with.
    ASSERT_TRUE(STATE::RGC);
    PlayAndEnd();
    EXPECT_FALSE(STATE::RGC);
    EXPECT_EQ(engine::Find("SkarversGameController.Create();"), nullptr);
}

}  // namespace
