/*
 * Plays the way from the first scene through the intro to the main menu, on a touch device and on
 * a television, and then the ways back from the controls screen. The tests load a scene by name,
 * advance simulated frames, feed in key presses or a held pointer, and read which scene is active.
 * Preferences, settings and the device are set before the load, because the first scene acts on
 * them as it starts. A parameterised suite runs one body over a table of key, pause state and
 * expected outcome.
 */
#include "tests/menus/IntroMenuFixture.h"

#include "input/OrientationChangeSensor.h"
#include "menus/mainmenu_tv.h"
#include "menus/zeroscene.h"

#include "engine/input/Input.h"
#include "engine/input/PadButton.h"
#include "engine/window/DefaultAxes.h"

#include "engine/prefs/Prefs.h"

namespace {

class BootTest : public MenuFlowTest {};

TEST_F(BootTest, TheFirstSceneSetsUpTheProcessAndOpensTheIntro) {
    // Both values are planted before the load: the score has to travel from the preferences into
    // STATE::score, and the setting starts as true so that the false found later shows the scene
    // switched it off.
    engine::Prefs::SetInt(STATE::s_LastArcadeScore(), 4321);
    VPM::Settings::EnableDPADDirectional()->SetbValue(true);
    LoadScene(zeroscene::s_SceneName);
    RunFrames(1);
    EXPECT_EQ(Active(), mainmenu::s_FirstGameScene);
    EXPECT_EQ(engine::Time::TargetFrameRate(), zeroscene::TargetFrameRate);
    EXPECT_EQ(STATE::score, 4321) << "the last score is loaded for the menu's summary";
    EXPECT_FALSE(VPM::Settings::EnableDPADDirectional()->bValue()) << "a touch device";
    EXPECT_NE(Find(OrientationChangeSensor::s_ObjectName), nullptr) << "the sensor survives into the intro";
}

TEST_F(BootTest, ATelevisionKeepsItsDirectionalPadSetting) {
    UseDevice("tv");
    VPM::Settings::EnableDPADDirectional()->SetbValue(true);
    // The counterpart of the touch case: the same true goes in and start-up has to leave it alone.
    // The check follows the load with no frame between.
    LoadScene(zeroscene::s_SceneName);
    EXPECT_TRUE(VPM::Settings::EnableDPADDirectional()->bValue());
}

// A television tells the story too: the first A completes the text as Return does, the second
// opens the television menu, and that press does not carry on into the menu's PLAY!.
TEST_F(BootTest, ATelevisionBootsThroughTheIntroAndItsFirstACompletesTheText) {
    UseDevice("tv");
    engine::Input::ClearAxes();
    engine::DefineDefaultAxes();
    LoadScene(zeroscene::s_SceneName);
    RunFrames(2);
    ASSERT_EQ(Active(), mainmenu::s_FirstGameScene);
    // Guards the premise: with the text already complete, the first A would leave the intro and
    // the next checks would fail for another reason.
    ASSERT_FALSE(Intro()->TextComplete());
    Press(engine::PadButtonKey(engine::PadButton::A));
    RunFrames(2);
    EXPECT_EQ(Active(), mainmenu::s_FirstGameScene) << "the first A only completes the text";
    EXPECT_TRUE(Intro()->TextComplete());
    Press(engine::PadButtonKey(engine::PadButton::A));
    // The frames run on past the scene change, so a press that carried over would have had its
    // chance to set GoingToPlay.
    RunFrames(3);
    EXPECT_EQ(Active(), mainmenu_tv::s_SceneName);
    const mainmenu_tv* menu = engine::FindComponent<mainmenu_tv>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->GoingToPlay) << "the press that left the intro starts no game";
    EXPECT_EQ(menu->mode, mainmenu_tv_mode::MAINMENU);
    engine::Input::ClearAxes();
}

TEST_F(BootTest, WithoutInputTheIntroOpensTheMainMenuTwentySecondsAfterTheText) {
    LoadScene(zeroscene::s_SceneName);
    // Brackets the deadline: the intro must still be up 0.25 s before it and gone 0.25 s after it,
    // which leaves room for frame rounding on both sides.
    RunSeconds(TypingSeconds() + intro2::ProceedDelay - 0.25f);
    EXPECT_EQ(Active(), mainmenu::s_FirstGameScene);
    RunSeconds(0.5f);
    EXPECT_EQ(Active(), mainmenu::s_Mainmenu_PRIVATE);
}

TEST_F(BootTest, TwoPressesGoFromTheIntroToTheMainMenu) {
    LoadScene(zeroscene::s_SceneName);
    RunFrames(2);
    // Two frames in, the text is still being typed, so this Return only completes it and the next
    // one leaves.
    Press(engine::KeyCode::Return);
    RunFrames(2);
    EXPECT_EQ(Active(), mainmenu::s_FirstGameScene);
    Press(engine::KeyCode::Return);
    RunFrames(1);
    EXPECT_EQ(Active(), mainmenu::s_Mainmenu_PRIVATE);
}

// The screens with a back button: the Escape key always leaves, Y and Q only while paused.
struct EscapeCase {
    engine::KeyCode key;
    bool paused;
    bool leaves;
};

class EscapeKeysTest : public MenuFlowTest, public testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeKeysTest, OnTheControlsScreen) {
    LoadScene(mainmenu::s_Controls);
    RunFrames(1);
    // Without the component nothing would read the key, and the cases that expect to stay would
    // pass for the wrong reason.
    ASSERT_NE(world().FindComponent<Escape>(), nullptr) << "the controls screen has its back button";
    // A time scale of zero is the pause here. The check for 1 after leaving therefore tells
    // something new only in the paused cases; otherwise the scale was never changed by the test.
    if (GetParam().paused) engine::Time::SetTimeScale(0.0f);
    Press(GetParam().key);
    RunFrames(1);
    EXPECT_EQ(Active(), GetParam().leaves ? mainmenu::s_Mainmenu_PRIVATE : mainmenu::s_Controls);
    if (GetParam().leaves) {
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "leaving unpauses";
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, EscapeKeysTest,
                         testing::Values(EscapeCase{engine::KeyCode::Q, false, false},
                                         EscapeCase{engine::KeyCode::Y, false, false},
                                         EscapeCase{engine::KeyCode::Q, true, true},
                                         EscapeCase{engine::KeyCode::Y, true, true},
                                         EscapeCase{engine::KeyCode::Escape, false, true},
                                         EscapeCase{engine::KeyCode::Escape, true, true}));

TEST_F(BootTest, TheBackButtonReturnsToTheMainMenu) {
    LoadScene(mainmenu::s_Controls);
    // The button's side scales with MR::MINAXIS() while its inset scales with width and height, so
    // half a side is added to each inset to reach the middle.
    const float side = Escape::ButtonSideOfAxis * MR::MINAXIS();
    const glm::vec2 centre{Escape::ButtonInset * MR::ScreenWidth() + side / 2, Escape::ButtonInset * MR::ScreenHeight() + side / 2};
    // Four frames cover the hold, its release and the scene change that follows.
    HoldPointer(NextFrame(), NextFrame() + 2, centre);
    RunFrames(4);
    EXPECT_EQ(Active(), mainmenu::s_Mainmenu_PRIVATE);
}

}  // namespace
