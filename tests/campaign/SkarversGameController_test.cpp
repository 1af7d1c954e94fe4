/*
 * Follows a campaign from its creation through entering, playing and leaving sectors to game over.
 * Create replaces the running campaign, EnterSector moves the player and puts a sector controller
 * under the campaign object, and EnterGalaxyOverlay ends that sector. At most one sector
 * controller may count at a time, and several tests depend on that rule. Tests usually run a frame
 * before counting what is left, so that removals and scene changes have taken effect.
 */
#include "CampaignFixture.h"

#include <stdexcept>

namespace {

class ControllerTest : public CampaignTest {};

TEST_F(ControllerTest, CreateReplacesTheCampaignWithANewGalaxy) {
    SkarversGameController* first = SkarversGameController::Create();
    // Kept only to compare addresses; nothing is read through it after the second Create.
    const Galaxy* firstGalaxy = first->TheGalaxy();
    // Gives the first campaign a live sector, so the second Create has something to clear away.
    first->EnterSector(first->GetSector(1, 1));
    RunFrames(1);
    ASSERT_NE(SC(), nullptr);

    SkarversGameController* second = SkarversGameController::Create();
    EXPECT_EQ(RGC(), second);
    RunFrames(1);
    EXPECT_EQ(LiveSectorControllers(), 0) << "the old sector went with the old campaign";
    int controllers = 0;
    for (SkarversGameController* c : engine::FindComponents<SkarversGameController>()) controllers += c != nullptr;
    EXPECT_EQ(controllers, 1);
    ASSERT_NE(second->TheGalaxy(), nullptr);
    EXPECT_NE(second->TheGalaxy(), firstGalaxy);
    EXPECT_EQ(second->TheGalaxy()->numSectors(), 49);
    EXPECT_NE(second->GetCurrentSector(), nullptr) << "the player starts inside the galaxy";
}

TEST_F(ControllerTest, EnteringASectorMovesThePlayerThere) {
    SkarversGameController* rgc = SkarversGameController::Create();
    // Unequal coordinates, so x and y swapped anywhere on the way would show.
    GalaxySector* target = rgc->GetSector(3, 5);
    rgc->EnterSector(target);
    EXPECT_EQ(rgc->GetCurrentSector(), target);
    EXPECT_EQ(rgc->PlayerSectorX(), 3);
    EXPECT_EQ(rgc->PlayerSectorY(), 5);
    // The position is held in STATE as well as in the controller, and the two must agree.
    EXPECT_EQ(STATE::playerGalaxyX, 3);
    EXPECT_EQ(STATE::playerGalaxyY, 5);
    ASSERT_NE(SC(), nullptr);
    EXPECT_EQ(SC()->sector, target);
    EXPECT_EQ(SC()->GetObject()->parent(), rgc->GetObject()) << "under the campaign, so it survives the play scene's load";
}

TEST_F(ControllerTest, ThereIsNoSectorOutsideTheGalaxyAndEnteringNoneChangesNothing) {
    SkarversGameController* rgc = SkarversGameController::Create();
    EXPECT_EQ(rgc->GetSector(7, 0), nullptr);
    EXPECT_EQ(rgc->GetSector(0, -1), nullptr);
    // The test does not fix where the player starts, so the position is recorded before the
    // refused move.
    const int x = rgc->PlayerSectorX(), y = rgc->PlayerSectorY();
    // GetSector gives null here, so this passes null to EnterSector: no sector controller appears
    // and the player stays put.
    rgc->EnterSector(rgc->GetSector(7, 0));
    EXPECT_EQ(SC(), nullptr);
    EXPECT_EQ(rgc->PlayerSectorX(), x);
    EXPECT_EQ(rgc->PlayerSectorY(), y);
}

TEST_F(ControllerTest, ASecondSectorControllerIsAProgrammingError) {
    SkarversGameController* rgc = SkarversGameController::Create();
    rgc->EnterSector(rgc->GetSector(0, 0));
    // Caught by hand because the message is checked too. FAIL covers the case where nothing is
    // thrown.
    try {
        SectorController::Create(rgc->GetSector(1, 0));
        FAIL() << "two sector controllers at once";
    } catch (const std::logic_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("SectorController.Create"), std::string::npos) << message;
        const std::string ending = "the previous SectorController was still around.";
        EXPECT_EQ(message.substr(message.size() - ending.size()), ending);
    }
    // The controller whose creation threw is gone after one frame, and the first one stays.
    RunFrames(1);
    EXPECT_EQ(LiveSectorControllers(), 1) << "the refused one is gone";
}

TEST_F(ControllerTest, TheMapEndsTheSectorAndTheCampaignSurvivesTheSceneChange) {
    SkarversGameController* rgc = SkarversGameController::Create();
    rgc->EnterSector(rgc->GetSector(2, 2));
    LoadScene("playing_micro");
    ASSERT_NE(SC(), nullptr) << "the sector survives the play scene's load";
    rgc->EnterGalaxyOverlay();
    rgc->EnterSector(rgc->GetSector(4, 4));  // in the same frame: the old one no longer counts
    RunFrames(1);
    EXPECT_EQ(ActiveScene(), SkarversGameController::s_GalaxyOverlayScene);
    EXPECT_EQ(RGC(), rgc);
    EXPECT_EQ(LiveSectorControllers(), 1);
    EXPECT_EQ(SC()->sector, rgc->GetSector(4, 4));
}

TEST_F(ControllerTest, TheGateOpensTenSecondsOfGameTimeAfterTheSectorBegins) {
    PlayInFirstSector();
    engine::Time::SetTimeScale(0.0f);
    // Twice the gate's delay, so a timer running on real time would have opened it.
    RunSeconds(20.0f);
    EXPECT_EQ(Gate(), nullptr) << "no game time passes while paused";
    engine::Time::SetTimeScale(1.0f);
    // 9.9 s and then 0.2 s more bracket the ten-second mark from both sides.
    RunSeconds(9.9f);
    EXPECT_EQ(Gate(), nullptr);
    RunSeconds(0.2f);
    ASSERT_NE(Gate(), nullptr);
    // Long enough for two more gates if the timer repeated.
    RunSeconds(20.0f);
    EXPECT_EQ(engine::FindComponents<Warpgate>().size(), 1u) << "one gate per sector";
}

TEST_F(ControllerTest, LeavingASectorEarlyOpensNoGate) {
    SkarversGameController* rgc = PlayInFirstSector();
    RunSeconds(5.0f);
    // The pointer is used again below, so the same campaign must still be running after five
    // seconds of play.
    ASSERT_EQ(RGC(), rgc);
    rgc->EnterGalaxyOverlay();
    // Makes 15 s since the sector began, past the ten-second mark, so a timer that outlived its
    // sector would have opened a gate.
    RunSeconds(10.0f);
    EXPECT_EQ(Gate(), nullptr);
    EXPECT_EQ(LiveSectorControllers(), 0);
}

TEST_F(ControllerTest, GameOverInASectorLeavesNothingBehindForTheNextCampaign) {
    StandIn(STATE::s_HighscoresScene);
    SkarversGameController* rgc = SkarversGameController::Create();
    rgc->EnterSector(rgc->GetSector(0, 0));
    STATE::GameOver();
    RunFrames(1);
    EXPECT_FALSE(STATE::RGC);
    EXPECT_EQ(LiveSectorControllers(), 0);
    SkarversGameController* next = SkarversGameController::Create();
    // A sector controller left over from the lost campaign would make this throw the logic_error
    // tested above.
    EXPECT_NO_THROW(next->EnterSector(next->GetSector(1, 1)));
    EXPECT_EQ(LiveSectorControllers(), 1);
}

TEST_F(ControllerTest, PlayingASectorChangesNothingInTheGalaxy) {
    SkarversGameController* rgc = SkarversGameController::Create();
    // Two numbers per sector, enemies then starbases, row by row: two enemies and no starbase add
    // "20".
    auto census = [&] {
        std::string s;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x) s += std::to_string(rgc->GetSector(x, y)->EnemyCount) + std::to_string(rgc->GetSector(x, y)->StarbaseCount);
        return s;
    };
    const std::string before = census();
    for (int y = 0; y < 7; ++y) {
        // Walks the diagonal from (0,0) to (6,6), so the seven visits go to seven different
        // sectors.
        rgc->EnterSector(rgc->GetSector(y, y));
        RunSeconds(0.5f);
        rgc->EnterGalaxyOverlay();
        RunFrames(1);
    }
    EXPECT_EQ(census(), before);
    // The count is static, not part of one campaign, so it has to stand at zero when this test
    // begins.
    EXPECT_EQ(SkarversGameController::sectorsEntered, 7);
}

}  // namespace
