/*
 * Plays the campaign through its scenes and checks what is left in STATE, the galaxy and the saved
 * scores. Most cases load "initgame", enter a sector of the galaxy found through RGC(), load
 * "playing_micro" and then step frames until the ship is in play. The state is static and shared
 * by everything in a test, so cases that loop compare counters with a value taken beforehand. The
 * two backdrop cases stand apart: one makes a controller and cameras directly, the other just
 * loads resources.
 */
#include "CampaignFixture.h"

#include "campaign/CampaignRules.h"
#include "campaign/GalaxySector.h"

#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSettings.h"
#include "highscores/HighScoreLocal.h"
#include "menus/playing_micro.h"
#include "presentation/CameraControllerThirdPerson.h"

#include <set>

namespace {

// A campaign under way in the play scene of one of its sectors, as the map leaves it.
class CampaignRulesTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        StandIn(STATE::s_HighscoresScene);
    }
    void EnterSectorAndPlay(int x, int y) {
        LoadScene("initgame");
        RunFrames(1);
        ASSERT_NE(RGC(), nullptr);
        RGC()->EnterSector(RGC()->GetSector(x, y));
        STATE::MasterSetRunning(false);
        LoadScene("playing_micro");
        RunFrames(1);
    }
    // Until the world manager has brought the ship in (it takes 2 s), at most `seconds`.
    bool WaitForShip(float seconds = 5.0f) {
        // At 60 frames a second the default 5 s caps the wait at 300 frames, well over the 120 the
        // arrival needs.
        return FramesUntil([] { return STATE::pc1 && STATE::pc1->GetObject()->activeInHierarchy(); },
                           static_cast<int>(seconds * 60)) > 0;
    }
};

TEST_F(CampaignRulesTest, ASectorStartsWithAFullTankTheNewShipsShieldsAndNoGunEnergy) {
    // None of these three is a value the sector should start with, so one carried over unchanged
    // would fail below.
    STATE::Fuel = 12.0f;
    STATE::Shields = 0.7f;
    STATE::Gunenergy = 0.4f;
    EnterSectorAndPlay(2, 3);
    RunFrames(1);
    EXPECT_FLOAT_EQ(STATE::Fuel, STATE::MaxFuel);
    const GalaxySector* s = RGC()->GetSector(2, 3);
    // A sector with a starbase gives full shields, any other the new ship's share of them; the
    // expectation follows whichever kind this galaxy has at (2, 3).
    EXPECT_FLOAT_EQ(STATE::Shields, s->StarbaseCount ? STATE::MaxShields : CampaignRules::NewShipShields * STATE::MaxShields);
    EXPECT_FLOAT_EQ(STATE::Gunenergy, 0.0f);
    ASSERT_TRUE(WaitForShip());
    EXPECT_EQ(STATE::ships, s->StarbaseCount ? CampaignRules::StarbaseShips : 0) << "the campaign's one ship is in play";
}

TEST_F(CampaignRulesTest, BurningTheLastFuelEndsTheCampaignOnceInItsOwnTable) {
    EnterSectorAndPlay(0, 0);
    ASSERT_TRUE(WaitForShip());
    KeepWaveGoingFromAfar();
    // A nearly empty tank, so that thrusting drains it within the loop's cap of 300 frames, 5 s of
    // play.
    STATE::Fuel = 0.3f;
    STATE::score = 777;
    int frames = 0;
    // The thrust command is given again before each frame, and the loop stops at the first game
    // counted as over.
    while (STATE::gamesOver == 0 && frames++ < 300) {
        STATE::CommandedThrust = 1.0f;
        RunFrames(1);
    }
    EXPECT_EQ(STATE::gamesOver, 1) << "thrusting the tank dry ends the game";
    EXPECT_FLOAT_EQ(STATE::Fuel, 0.0f);
    RunFrames(3);
    EXPECT_EQ(STATE::gamesOver, 1) << "once";
    EXPECT_FALSE(STATE::RGC);
    EXPECT_EQ(LiveSectorControllers(), 0);
    // With rising order the best score sits at the last index: a table of 10 would keep it under a
    // key ending in "-9". GetScore(0) below counts from the other end and must give the same 777.
    const std::string best = "-" + std::to_string(HighScoreLocal::MAXSCORES - 1);  // kept in rising order
    EXPECT_EQ(engine::Prefs::GetInt("hsskarversbasic" + best, 0), 777);
    EXPECT_EQ(HighScoreLocal::GetScore(0), 777);
    EXPECT_FALSE(engine::Prefs::HasKey("hszunnbasic" + best)) << "the arcade table is untouched";
}

TEST_F(CampaignRulesTest, ALostShipWithShipsLeftOpensTheMapAfterOnePointNineSeconds) {
    struct Case { int shipsLeft; bool map; };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.shipsLeft);
        // The count of games runs on through both rounds, so each round is judged by the
        // difference.
        const int gamesBefore = STATE::gamesOver;
        EnterSectorAndPlay(4, 4);
        ASSERT_TRUE(WaitForShip());
        KeepWaveGoingFromAfar();
        STATE::ships = c.shipsLeft;
        Ship()->YouAreDead("test");
        // The two runs straddle the limit: 1.85 s ends just before 1.9 s, and 0.1 s more ends at
        // 1.95 s.
        RunSeconds(1.85f);
        EXPECT_EQ(ActiveScene(), playing_micro::s_SceneName) << "not before 1.9 s";
        RunSeconds(0.1f);
        EXPECT_EQ(ActiveScene() == SkarversGameController::s_GalaxyOverlayScene, c.map);
        RunSeconds(1.0f);
        EXPECT_EQ(STATE::gamesOver - gamesBefore, c.map ? 0 : 1) << "the last ship lost ends the campaign";
        EXPECT_EQ(LiveSectorControllers(), 0);
        // The controller outlives the sector only when the map opens; with no ships left it goes
        // together with the campaign.
        EXPECT_EQ(STATE::RGC().Get() != nullptr, c.map);
        if (c.map) {
            EXPECT_EQ(STATE::ships, c.shipsLeft) << "the map costs no ship; the next sector takes one";
        }
    }
}

TEST_F(CampaignRulesTest, TheChaseViewShowsTheSectorsBackdropAndStillStepsTheStoredOne) {
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    SkarversGameController* rgc = SkarversGameController::Create();
    struct Case { int skyboxNo; const char* sky; };
    // The backdrop is the sector's number modulo 4: 5 gives 1, 198 gives 2 and 199 gives 3. The
    // cases 3 and 0 match neither the stored 1 nor the 2 that follows it, so they show that the
    // stored number is not what is drawn.
    for (const Case c : {Case{5, "Skybox_1"}, Case{198, "Skybox_2"}, Case{3, "Skybox_3"}, Case{0, "Skybox_0"}, Case{199, "Skybox_3"}}) {
        rgc->GetCurrentSector()->SkyboxNo = c.skyboxNo;
        engine::Prefs::SetInt(CameraControllerThirdPerson::s_WhichSkybox, 1);
        // Clears the sky of the previous round, so the check below can be met only by the one this
        // camera sets.
        engine::RenderSettings::Reset();
        CameraControllerThirdPerson* camera = CameraControllerThirdPerson::Create();
        RunFrames(1);
        ASSERT_TRUE(engine::RenderSettings::skybox) << c.skyboxNo;
        EXPECT_EQ(engine::RenderSettings::skybox->name(), c.sky) << c.skyboxNo;
        EXPECT_EQ(engine::Prefs::GetInt(CameraControllerThirdPerson::s_WhichSkybox), 2) << "advanced in every mode";
        engine::Destroy(camera->GetObject());
        RunFrames(1);
    }
}

TEST_F(CampaignRulesTest, FourDistinctBackdropsExistForTheSectors) {
    // Equal colours fall together in the set, so a size of 4 needs four different ones. Vectors
    // are used because they have the ordering a set needs; alpha is left out of the comparison.
    std::set<std::vector<float>> looks;
    for (int i = 0; i < CameraControllerThirdPerson::SkyboxCount; ++i) {
        const std::string path = std::string(CameraControllerThirdPerson::s_SkyboxPrefix) + std::to_string(i);
        const auto sky = engine::Resources::Load<engine::Material>(path);
        ASSERT_NE(sky, nullptr) << path;
        const auto dome = engine::Resources::Load<engine::Prefab>(path + CameraControllerThirdPerson::s_SkyDomeSuffix);
        ASSERT_NE(dome, nullptr) << path;
        const glm::vec4 c = sky->skyTopColor;
        looks.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(looks.size(), 4u) << "every backdrop has its own colour";
}

TEST_F(CampaignRulesTest, ClearingEveryForceWinsWithTheBonusAndEndsInTheCampaignsTable) {
    GalaxySector* empty = nullptr;
    LoadScene("initgame");
    RunFrames(1);
    ASSERT_NE(RGC(), nullptr);
    // Starting in an unoccupied sector leaves all the forces on the map for the loop below to
    // clear.
    empty = FirstSector(*RGC(), [](const GalaxySector& g) { return !g.IsOccupied(); });
    RGC()->EnterSector(empty);
    STATE::MasterSetRunning(false);
    LoadScene("playing_micro");
    RunFrames(2);
    ASSERT_TRUE(WaitForShip());
    KeepWaveGoingFromAfar();
    // With a multiplier of 1 the points can be added up plainly, on top of whatever the score
    // already is.
    STATE::SetMultiplier(1);
    int expected = STATE::score;
    // The sectors are gathered from the whole 7 x 7 map before any is cleared, and there must be
    // one for each enemy force.
    std::vector<GalaxySector*> forces;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            if (RGC()->GetSector(x, y)->EnemyCount > 0) forces.push_back(RGC()->GetSector(x, y));
    ASSERT_EQ(forces.size(), static_cast<size_t>(Galaxy::EnemyForces));
    for (GalaxySector* f : forces) {
        // Checked before each clearing, so the win may come only with the last force.
        EXPECT_FALSE(RGC()->Won());
        RGC()->ClearSector(f);
        // EnemyCount is read after the clearing, so the sum relies on ClearSector leaving it in
        // place. A force of 3 adds three times the points per unit.
        expected += f->EnemyCount * CampaignRules::ClearedPointsPerForceUnit;
    }
    expected += CampaignRules::VictoryBonus;
    ASSERT_TRUE(RGC()->Won());
    EXPECT_EQ(RGC()->ForcesLeft(), 0);
    EXPECT_EQ(SkarversGameController::wins, 1);
    EXPECT_EQ(SkarversGameController::sectorsCleared, Galaxy::EnemyForces);
    EXPECT_EQ(STATE::score, expected) << "the forces' points and the victory bonus";
    const int gamesBefore = STATE::gamesOver;
    // Stops half a second short of the victory screen's end; the next run of 1 s goes half a
    // second past it.
    RunSeconds(CampaignRules::VictoryScreenSeconds - 0.5f);
    EXPECT_EQ(STATE::gamesOver, gamesBefore) << "shown for a while";
    RunSeconds(1.0f);
    EXPECT_EQ(STATE::gamesOver, gamesBefore + 1) << "then the campaign ends";
    EXPECT_FALSE(STATE::RGC);
    EXPECT_EQ(HighScoreLocal::GetScore(0), expected) << "in the campaign's own table";
    const std::string best = "-" + std::to_string(HighScoreLocal::MAXSCORES - 1);
    // The campaign keeps a table for each camera mode, so the key is built from the mode in use.
    EXPECT_EQ(engine::Prefs::GetInt("hsskarvers" + std::string(SETTINGS::IsThirdPersonCameraMode() ? "third" : "basic") + best, 0), expected);
    EXPECT_GE(STATE::cs_alltime().points_scored, expected) << "the all-time points include the campaign's";
}

}  // namespace
