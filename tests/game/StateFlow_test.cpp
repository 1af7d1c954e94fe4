/*
 * Drives the game from scene to scene without a screen and checks what stands in the world
 * afterwards: game start, play scene, attract mode, sliding messages, delayed calls and menus. A
 * test picks device, view or campaign first, then loads a scene and runs frames, because a
 * requested scene becomes active in a later frame and builds itself from the settings it finds.
 * What the tests read is largely static state, such as the score, the clock and the rock lists,
 * which the fixture resets before and after each test. Times are given in game seconds, at 60
 * frames to the second.
 */
#include "tests/game/WorldFixture.h"

#include "campaign/SkarversGameController.h"
#include "presentation/AttractMode.h"
#include "menus/playing_micro.h"
#include "input/DisplayKeyboardHelp.h"
#include "input/uibuttonPadraInput.h"
#include "game/CallAfterDelay.h"
#include "menus/Preloader.h"
#include "menus/mainmenu.h"
#include "menus/mainmenu_tv.h"
#include "presentation/CameraControllerThirdPerson.h"
#include "presentation/HUDForZunn.h"
#include "presentation/MR.h"

#include "engine/platform/Platform.h"

namespace {

class FlowTest : public WorldTest {
protected:
    // Gives a scene an empty builder, so that it can be loaded and become active without content.
    // A scene that is already registered keeps its own builder.
    static void RegisterStandIn(const std::string& scene) {
        if (!engine::SceneManager::IsRegistered(scene)) engine::SceneManager::Register(scene, [] {});
    }
    // Looks the play scene's object up by name on every call and returns null while that scene is
    // not built, so call it after StartGame.
    static engine::Object* Script() { return engine::Find(playing_micro::s_SceneName); }
};

// ---- game start ----

TEST_F(FlowTest, TheStartSceneResetsTheGameAndOpensThePlaySceneWithTheClockStopped) {
    // Both values are spoiled first; otherwise the checks below would pass even if the start scene
    // reset nothing.
    STATE::score = 1234;
    STATE::IsAttractMode = true;
    LoadScene("initgame");
    RunFrames(1);
    EXPECT_EQ(STATE::score, 0);
    EXPECT_FALSE(STATE::IsAttractMode);
    EXPECT_FALSE(STATE::IsRunning()) << "stopped until the play scene is up";
    EXPECT_EQ(engine::SceneManager::ActiveScene().name, "playing_micro");
}

TEST_F(FlowTest, TheCampaignOpensItsGalaxyMapFirst) {
    RegisterStandIn(SkarversGameController::s_GalaxyOverlayScene);
    UseCampaign();
    LoadScene("initgame");
    RunFrames(1);
    EXPECT_EQ(STATE::ships, 1);
    ASSERT_TRUE(STATE::RGC);
    EXPECT_EQ(engine::SceneManager::ActiveScene().name, SkarversGameController::s_GalaxyOverlayScene);
    EXPECT_TRUE(STATE::RGC) << "the controller survives the scene change";
    SkarversGameController::DestroyThyself();
    SkarversGameController::DestroyThyself();  // none left: nothing happens
    EXPECT_FALSE(STATE::RGC);
}

// ---- the play scene ----

TEST_F(FlowTest, ThePlaySceneBuildsTheArcadeWorldForATouchDevice) {
    StartGame();
    engine::Object* script = Script();
    ASSERT_NE(script, nullptr);
    EXPECT_NE(engine::Find("InteractionManager.Create();"), nullptr);
    EXPECT_NE(script->GetComponent<HUDForZunn>(), nullptr);
    EXPECT_NE(script->GetComponent<uibuttonsUpperAreaSensor>(), nullptr);
    EXPECT_EQ(script->GetComponent<uibuttonPadraInput>(), nullptr) << "touch devices steer on screen";
    EXPECT_NE(engine::Find(MovementControlOptions::s_GoControlsName), nullptr);
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->GetComponent<CameraMovementController>(), nullptr);
    EXPECT_FALSE(camera->GetComponent<CameraMovementController>()->BlackedOut);
    EXPECT_NE(camera->GetComponent<CameraColorController>(), nullptr);
    EXPECT_EQ(engine::Find(CameraControllerThirdPerson::s_ObjectName), nullptr);
    EXPECT_TRUE(STATE::IsRunning());
    EXPECT_GT(Preloader::lastPreloadCount(), 0) << "the templates were made resident";
}

TEST_F(FlowTest, ADesktopGetsKeyboardInputAndHelp) {
    UseDevice("pc");
    StartGame();
    EXPECT_NE(Script()->GetComponent<uibuttonPadraInput>(), nullptr);
    EXPECT_NE(Script()->GetComponent<DisplayKeyboardHelp>(), nullptr);
    EXPECT_EQ(engine::Find(MovementControlOptions::s_GoControlsName), nullptr);
}

TEST_F(FlowTest, TheThirdPersonViewAddsItsCameraLightAndTravellingStarfield) {
    // The view is set before StartGame so that it is in force while the play scene builds its
    // camera, light and starfield.
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    StartGame();
    EXPECT_TRUE(engine::Camera::Main()->GetComponent<CameraMovementController>()->BlackedOut);
    EXPECT_NE(engine::Find(CameraControllerThirdPerson::s_ObjectName), nullptr);
    // The light's forward vector has length 1, so a y of -1 means that it shines straight down.
    const glm::vec3 down = engine::Find(playing_micro::LightName)->transform().forward();
    EXPECT_NEAR(down.y, -1.0f, 1e-4f);
    auto* scene = Script()->GetComponent<playing_micro>();
    ASSERT_TRUE(scene->ParticlePlane);
    // The ship arrives some time after the scene is built. FramesUntil gives the frame number, or
    // -1 if four seconds pass without a ship, so a result above 0 guards the ShipPosition call
    // below, which dereferences the ship.
    ASSERT_GT(FramesUntil([] { return static_cast<bool>(STATE::pc1); }, 4 * 60), 0);
    // Half a second of thrust moves the ship away from where it came in. The starfield must then
    // stand at exactly the same position, which also demands that it be moved after the ship
    // within a frame.
    Fly(30, [] { STATE::CommandedThrust = 1.0f; });
    EXPECT_EQ(scene->ParticlePlane->transform().position(), ShipPosition());
}

TEST_F(FlowTest, ThePlaySceneKeepsTheGameAliveAndCountsPlayTime) {
    StartGame();
    RunSeconds(1.0f);
    EXPECT_TRUE(STATE::IsInActualGame);
    // Two frames of tolerance allow for where in the frame the counting starts and stops.
    EXPECT_NEAR(STATE::cs_thisgame().time_played, 1.0f, 2.0f * kStep);
}

// ---- attract mode ----

TEST_F(FlowTest, AttractModeDriftsUpToFortyRocksBehindTheMenus) {
    // The camera is made before the menu object, so attract mode finds it in its first frame.
    engine::CreateObject("Main Camera")->AddComponent<engine::Camera>();
    engine::CreateObject("menu")->AddComponent<AttractMode>();
    RunFrames(1);
    EXPECT_TRUE(STATE::IsAttractMode);
    EXPECT_TRUE(STATE::IsRunning());
    EXPECT_NE(engine::Camera::Main()->GetComponent<CameraMovementController>(), nullptr);
    EXPECT_FALSE(InteractionManager::shots) << "no world manager in the menus";
    RunSeconds(5.0f);
    // One rock per half second makes 10 in five seconds; the range of 9 to 11 leaves room for one
    // spawn on either side.
    const int afterFive = Count(InteractionManager::asteroids);
    EXPECT_GE(afterFive, 9);
    EXPECT_LE(afterFive, 11) << "at most one rock per half second";
    RunSeconds(20.0f);
    // After 25 seconds the spawn rate alone would give about 50 rocks, so exactly 40 shows that
    // the cap holds.
    EXPECT_EQ(Count(InteractionManager::asteroids), 40);
    EXPECT_GE(STATE::wave, 1);
    EXPECT_LE(STATE::wave, 9);
}

TEST_F(FlowTest, AttractModeWaitsForACamera) {
    engine::CreateObject("menu")->AddComponent<AttractMode>();
    RunSeconds(1.0f);
    EXPECT_EQ(Count(InteractionManager::asteroids), 0);
    engine::CreateObject("Main Camera")->AddComponent<engine::Camera>();
    RunSeconds(1.0f);
    EXPECT_GT(Count(InteractionManager::asteroids), 0);
    // Attract mode looks for the camera again until there is one, yet must attach its movement
    // controller just once. A second copy would show up here as a size of 2.
    EXPECT_EQ(engine::Camera::Main()->GetObject()->GetComponents<CameraMovementController>().size(), 1u);
}

// ---- sliding messages ----

TEST_F(FlowTest, SlidingMessagesTravelOnTheirLinesAndLiveTwoSeconds) {
    struct Case { int line; float topFraction; };
    for (const Case& c : {Case{3, 0.18f}, Case{-1, 0.64f}, Case{-2, 0.58f}, Case{0, 0.0f}}) {
        SlidingMessage* m = SlidingMessage::Create("hello", c.line);
        RunFrames(1);
        EXPECT_NEAR(m->r.y / MR::H(), c.topFraction, 1e-4f) << c.line;
        EXPECT_NEAR(m->r.height / MR::H(), 0.1f, 1e-4f);
        engine::Destroy(m->GetObject());
        RunFrames(1);
    }
    // A Ref turns false once its message is destroyed, which the last check relies on; a plain
    // pointer would dangle by then.
    engine::Ref<SlidingMessage> m = SlidingMessage::Create("WAVE 9!", 3);
    RunFrames(1);
    const float sw = MR::ScreenWidth();
    EXPECT_GT(m->r.x, 0.8f * sw) << "enters from the right";
    // The age of the message adds up over these steps: at rest at about 0.5 and 1.5 seconds,
    // sliding out at about 1.77. The paused 3 seconds add nothing, and the final 0.3 takes it past
    // 2 seconds, where it ends.
    RunSeconds(0.5f);
    EXPECT_NEAR(m->r.x, 0.0f, 1e-3f);
    RunSeconds(1.0f);
    EXPECT_NEAR(m->r.x, 0.0f, 1e-3f);
    RunSeconds(0.25f);
    EXPECT_LT(m->r.x, -0.1f * sw) << "leaves to the left";
    STATE::MasterSetRunning(false);
    const float x = m->r.x;
    RunSeconds(3.0f);
    ASSERT_TRUE(m) << "a paused message waits";
    EXPECT_EQ(m->r.x, x);
    STATE::MasterSetRunning(true);
    RunSeconds(0.3f);
    EXPECT_FALSE(m);
}

TEST_F(FlowTest, ResettingMessagesRemovesThemAll) {
    SlidingMessage::Create("a", 1);
    SlidingMessage::Create("b", 2);
    RunFrames(1);
    SlidingMessage::Reset();
    // MessageTexts skips objects already marked as destroyed, so it is empty at once. The
    // components themselves are gone after the next frame, hence the second check.
    EXPECT_TRUE(MessageTexts().empty());
    RunFrames(1);
    EXPECT_TRUE(engine::FindComponents<SlidingMessage>().empty());
}

// ---- delayed calls and scene changes ----

TEST_F(FlowTest, DelayedCallsRunOnceAfterTheirDelayAndEndWithTheirScene) {
    RegisterStandIn("mainmenu");
    // A scene is loaded first so that the delayed calls belong to it and can be dropped when it is
    // loaded again.
    LoadScene("mainmenu");
    int calls = 0;
    CallAfterDelay::Create(0.5f, [&] { ++calls; });
    // The two waits bracket the delay: 0.45 seconds is just short of 0.5, and 0.55 is just past
    // it.
    RunSeconds(0.45f);
    EXPECT_EQ(calls, 0);
    RunSeconds(0.1f);
    EXPECT_EQ(calls, 1);
    RunSeconds(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine::Find("CallAfterDelay"), nullptr);

    CallAfterDelay::Create(0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "a delay of 0 runs on a later frame";
    RunFrames(2);
    EXPECT_EQ(calls, 2);

    // Loading the same scene again is enough to drop the waiting call, although two seconds would
    // have been ample for its delay of one.
    CallAfterDelay::Create(1.0f, [&] { ++calls; });
    LoadScene("mainmenu");
    RunSeconds(2.0f);
    EXPECT_EQ(calls, 2) << "left behind with its scene";

    STATE::MasterSetRunning(false);
    CallAfterDelay::Create(0.1f, [&] { ++calls; });
    RunSeconds(1.0f);
    EXPECT_EQ(calls, 2) << "game time stands still while paused";
}

TEST_F(FlowTest, SceneHelperLoadsReloadsAndActivates) {
    RegisterStandIn("mainmenu");
    RegisterStandIn("options");
    SceneHelper::LoadScene("mainmenu");
    RunFrames(1);
    EXPECT_EQ(engine::SceneManager::ActiveScene().name, "mainmenu");
    // History grows by one entry per load, so it reveals a reload that the active scene's name
    // alone could not show.
    const size_t loads = engine::SceneManager::History().size();
    SceneHelper::LoadScene();  // no name: the active scene again
    RunFrames(1);
    EXPECT_EQ(engine::SceneManager::History().size(), loads + 1);
    EXPECT_EQ(engine::SceneManager::History().back(), "mainmenu");

    // With these flags the new scene joins the loaded one instead of replacing it, which is why
    // two scenes are counted, and it also becomes active.
    SceneHelper::LoadScene("options", true, true);
    RunFrames(3);
    EXPECT_EQ(engine::SceneManager::LoadedSceneCount(), 2);
    EXPECT_EQ(engine::SceneManager::ActiveScene().name, "options");

    SceneHelper::LoadScene("mainmenu", true, true, true);  // asynchronous: not made active
    RunFrames(4);
    EXPECT_EQ(engine::SceneManager::ActiveScene().name, "options");
}

TEST_F(FlowTest, TheMainMenuIsReachedTheWayTheDeviceExpects) {
    RegisterStandIn("mainmenu");
    mainmenu::ActivateMainMenu();
    RunFrames(1);
    EXPECT_EQ(engine::SceneManager::ActiveScene().name, "mainmenu");
    UseDevice("tv");
    mainmenu::ActivateMainMenu();  // without a television menu scene the ordinary one serves
    RunFrames(1);
    const bool tvMenu = engine::SceneManager::IsRegistered(mainmenu_tv::s_SceneName);
    EXPECT_EQ(engine::SceneManager::History().back(), tvMenu ? mainmenu_tv::s_SceneName : "mainmenu");
    EXPECT_EQ(mainmenu::s_Gameoptions(), "gameoptions");
    // The flag alone switches the name; the game mode is left as it was.
    ProductConfiguration::EnableSkarvers = true;
    EXPECT_EQ(mainmenu::s_Gameoptions(), "gameoptions2");
}

TEST_F(FlowTest, SharedTexturesLoadOnFirstUseAndMissingOnesReadNull) {
    // Just two pictures are registered, so one test covers both outcomes: these load, and the
    // others read as null.
    engine::Resources::Register("Textures/uibuttons/white32x32", [] { return std::make_shared<engine::Texture>(); });
    engine::Resources::Register("Textures/uibuttons/speaker_2", [] { return std::make_shared<engine::Texture>(); });
    const auto white = LAZY::t2d_white32x32();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(LAZY::t2d_white32x32(), white) << "kept";
    EXPECT_EQ(LAZY::t2d_back_arrow(), nullptr);
    const auto& speakers = LAZY::t2ds_speakers();
    // A missing picture keeps its place as null, so the index still equals the level: speaker_2 is
    // found at 2 although 0 is absent.
    ASSERT_EQ(speakers.size(), 4u);
    EXPECT_EQ(speakers[0], nullptr);
    EXPECT_NE(speakers[2], nullptr) << "one picture per level, in level order";
}

}  // namespace
