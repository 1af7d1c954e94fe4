/*
 * Drives the view-choosing screen with scripted presses and checks what changes: the view setting,
 * its stored preference, the score table in use and the active scene. A test opens the screen,
 * feeds one input and runs the frame that handles it before looking at the result. The view is
 * held in SETTINGS rather than in the scene, so it can be set before the screen loads or while it
 * is open, and it carries over into the game that follows.
 */
#include "tests/highscores/ScoreScreenFixture.h"

#include "presentation/AttractMode.h"
#include "input/Escape.h"
#include "menus/gameoptions.h"
#include "presentation/CameraControllerThirdPerson.h"

#include "engine/prefs/Prefs.h"
#include "presentation/SelectZunnViewMode.h"

namespace {

using engine::KeyCode;

class GameOptionsTest : public ScoreScreenTest {
protected:
    void OpenScreen() {
        LoadScene(gameoptions::s_SceneName);
        RunFrames(1);  // started
    }
    // The press is queued for the coming frame, so its effect can be read only after that frame
    // has run.
    void PressAndRun(KeyCode key) {
        Press(key);
        RunFrames(1);
    }
};

TEST_F(GameOptionsTest, TheScreenCarriesTheChooserTheBackButtonAndTheRocks) {
    OpenScreen();
    engine::Object* script = Find(gameoptions::s_SceneName);
    ASSERT_NE(script, nullptr);
    EXPECT_NE(script->GetComponent<SelectZunnViewMode>(), nullptr);
    EXPECT_NE(script->GetComponent<Escape>(), nullptr);
    EXPECT_NE(script->GetComponent<AttractMode>(), nullptr);
    EXPECT_NE(Find("Main Camera"), nullptr);
}

TEST_F(GameOptionsTest, UpAndDownPickTheViewAndStopAtEitherEnd) {
    struct Case { ZunnViewMode from; KeyCode key; ZunnViewMode to; };
    // Neither end wraps round: Up on BASIC and Down on THIRD leave the view as it was.
    const Case cases[] = {
        {ZunnViewMode::BASIC, KeyCode::UpArrow, ZunnViewMode::BASIC},
        {ZunnViewMode::BASIC, KeyCode::DownArrow, ZunnViewMode::THIRD},
        {ZunnViewMode::THIRD, KeyCode::DownArrow, ZunnViewMode::THIRD},
        {ZunnViewMode::THIRD, KeyCode::UpArrow, ZunnViewMode::BASIC},
    };
    OpenScreen();
    for (const Case& c : cases) {
        // Setting the view directly makes each case independent of where the previous one ended;
        // the screen stays open throughout.
        SETTINGS::SetzunnViewMode(c.from);
        PressAndRun(c.key);
        EXPECT_EQ(SETTINGS::zunnViewMode(), c.to) << static_cast<int>(c.from) << " " << engine::KeyCodeName(c.key);
        EXPECT_EQ(engine::Prefs::GetInt(SETTINGS::s_ZunnViewMode, 0), static_cast<int>(c.to)) << "stored";
    }
    EXPECT_EQ(ActiveScene(), gameoptions::s_SceneName);
}

TEST_F(GameOptionsTest, AChosenViewLoadsItsOwnTableAndTheGameStartsInIt) {
    // The score goes into the third-person table, then the view goes back to BASIC. Slot 0
    // therefore reads 0 on opening and 4321 only once Down has switched tables.
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    HighScoreLocal::RecordThisScore(4321);
    SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);
    OpenScreen();
    EXPECT_EQ(HighScoreLocal::GetScore(0), 0);
    PressAndRun(KeyCode::DownArrow);
    EXPECT_EQ(HighScoreLocal::GetScore(0), 4321) << "the third-person table";

    PressAndRun(KeyCode::Return);
    EXPECT_EQ(ActiveScene(), mainmenu::s_Initgame);
    EXPECT_TRUE(SoundWasAskedFor("chirp1_minus15db"));
    RunFrames(2);
    EXPECT_EQ(ActiveScene(), "playing_micro");
    EXPECT_TRUE(SETTINGS::IsThirdPersonCameraMode());
    EXPECT_NE(engine::Find(CameraControllerThirdPerson::s_ObjectName), nullptr) << "the game follows the choice";
}

TEST_F(GameOptionsTest, ThePlayButtonInTheBottomRowStartsAGame) {
    OpenScreen();
    Click(MR::mr8(-1));
    EXPECT_EQ(ActiveScene(), mainmenu::s_Initgame);
}

TEST_F(GameOptionsTest, EscapeReturnsToTheMainMenuWithoutChangingTheView) {
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    OpenScreen();
    PressAndRun(KeyCode::Escape);
    EXPECT_EQ(ActiveScene(), mainmenu::s_Mainmenu_PRIVATE);
    EXPECT_EQ(SETTINGS::zunnViewMode(), ZunnViewMode::THIRD);
}

}  // namespace
