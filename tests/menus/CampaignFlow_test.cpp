#include "MapFixture.h"

#include "highscores/HighScoreLocal.h"
#include "menus/playing_micro.h"
#include "presentation/HUDForSkarvers2.h"

#include "game/Autopilot.h"

#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"

namespace {

// A whole campaign headless, through its real scenes: the start, the map, sectors, a warp gate, a lost
// ship with one in reserve, and the game over.
class CampaignFlowTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        StandIn(STATE::s_HighscoresScene);
    }
    galaxy_overlay* Map() { return engine::FindComponent<galaxy_overlay>(); }
    // On the map: the sector under a click, entered by a second click; then the ship brought in.
    void FlyInto(int x, int y) {
        ASSERT_EQ(ActiveScene(), galaxy_overlay::s_SceneName);
        ASSERT_NE(Map(), nullptr);
        ASSERT_TRUE(Map()->ready());
        Map()->Cell(x, y)->button->Press();
        Map()->Cell(x, y)->button->Press();
        RunFrames(2);
        ASSERT_EQ(ActiveScene(), playing_micro::s_SceneName);
        ASSERT_NE(engine::FindComponent<HUDForSkarvers2>(), nullptr);
        ASSERT_GT(FramesUntil([] { return STATE::pc1 && STATE::pc1->GetObject()->activeInHierarchy(); }, 300), 0);
        KeepWaveGoingFromAfar();
        // The rocks are moved far off, so that only the rules under test end the ship.
        for (AsteroidController* rock : engine::FindComponents<AsteroidController>())
            rock->GetObject()->transform().SetPosition({0.0f, 0.0f, -5.0e5f});
    }
    void UntilTheMap(float seconds) {
        ASSERT_GT(FramesUntil([] { return engine::SceneManager::ActiveScene().name == galaxy_overlay::s_SceneName; },
                              static_cast<int>(seconds * 60)),
                  0);
        RunFrames(2);  // the map's set-up
    }
};

TEST_F(CampaignFlowTest, StartMapSectorGateMapALostShipTheMapAgainAndTheGameOver) {
    LoadScene("initgame");
    RunFrames(2);
    ASSERT_NE(RGC(), nullptr);
    EXPECT_EQ(STATE::ships, 1);
    const int startX = RGC()->PlayerSectorX(), startY = RGC()->PlayerSectorY();

    // The first sector: its gate opens after 10 s; coasting inside warps back to the map.
    FlyInto(startX, startY);
    EXPECT_EQ(STATE::ships, 0) << "the ship in play came from the reserve";
    RunSeconds(SectorController::WarpgateDelay + 0.2f);
    ASSERT_NE(Gate(), nullptr);
    Gate()->transform().SetPosition(Ship()->transform().position() + glm::vec3(2.0f, 0.0f, 0.0f));
    Ship()->velocity = glm::vec3(0.0f);
    UntilTheMap(4.0f);
    EXPECT_EQ(SkarversGameController::warps, 1);
    EXPECT_EQ(STATE::ships, 1) << "the warp gave the ship back";
    EXPECT_EQ(LiveSectorControllers(), 0);

    // The second: lost with a ship in reserve, the map opens 1.9 s later.
    const int nextX = (startX + 1) % 7;
    FlyInto(nextX, startY);
    STATE::ships = 1;  // a ship in reserve, as a wave bonus would have earned
    Ship()->YouAreDead("test");
    UntilTheMap(2.0f);
    EXPECT_EQ(RGC()->PlayerSectorX(), nextX);
    EXPECT_EQ(STATE::gamesOver, 0);

    // The third: the last ship lost ends the campaign, its score in the campaign's own table.
    FlyInto(startX, (startY + 1) % 7);
    STATE::score = 4321;
    Ship()->YouAreDead("test");
    ASSERT_GT(FramesUntil([] { return STATE::gamesOver > 0; }, 4 * 60), 0);
    RunFrames(1);
    EXPECT_EQ(ActiveScene(), STATE::s_HighscoresScene);
    EXPECT_FALSE(STATE::RGC);
    EXPECT_EQ(LiveSectorControllers(), 0);
    EXPECT_EQ(HighScoreLocal::PrefixToUse(), "hsskarversbasic");
    EXPECT_EQ(HighScoreLocal::GetScore(0), 4321);
    EXPECT_FALSE(engine::Prefs::HasKey("hszunnbasic-" + std::to_string(HighScoreLocal::MAXSCORES - 1)));
    EXPECT_EQ(SkarversGameController::sectorsEntered, 3);
    EXPECT_EQ(SkarversGameController::shipsLost, 2);
}

TEST_F(CampaignFlowTest, TheAutopilotPlaysACampaignToItsEndAndASeedRepeatsIt) {
    auto play = [this](uint64_t seed) {
        engine::Random::Seed(seed);
        CampaignTally::Get() = CampaignTally{};  // this play's figures count from zero
        STATE::gamesOver = 0;
        Autopilot::Create();
        LoadScene("initgame");
        const int frames = FramesUntil([] { return STATE::gamesOver > 0; }, 60 * 600);
        std::string record = std::to_string(frames) + " " + std::to_string(SkarversGameController::sectorsEntered) + " " +
                             std::to_string(SkarversGameController::warps) + " " + std::to_string(STATE::playerGalaxyX) +
                             "," + std::to_string(STATE::playerGalaxyY);
        for (Autopilot* pilot : engine::FindComponents<Autopilot>()) engine::Destroy(pilot->GetObject());
        RunFrames(1);
        return std::make_pair(frames, record);
    };
    const auto first = play(3);
    ASSERT_GT(first.first, 0) << "the campaign ended in a game over";
    EXPECT_GE(SkarversGameController::warps, 1) << first.second;
    EXPECT_EQ(play(3).second, first.second);
}

}  // namespace
