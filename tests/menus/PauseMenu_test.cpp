/*
 * Drives the pause menu with scripted keys, clicks, focus changes and pad counts, then checks the
 * clock flag in STATE, the settings and the active scene. Tests call StartGame to get through the
 * set-up scene into play, and then stop the clock with Escape, with STATE::MasterSetRunning or by
 * the event under test. SetPlatform comes before StartGame where a test needs another device.
 * Clock, score, settings and the resume lockout are static, so they outlive a scene change within
 * a test.
 */
#include "menus/OptionScreensFixture.h"

#include "audio/AUDIO.h"
#include "game/STATE.h"
#include "menus/initgame.h"
#include "menus/playing_micro.h"
#include "highscores/HighScoreLocal.h"
#include "input/MovementControlOptions.h"
#include "input/uibuttonsUpperAreaSensor.h"
#include "menus/PauseMenu.h"
#include "settings/SETTINGS.h"
#include "settings/ZunnGameMode.h"

#include "engine/core/Object.h"
#include "engine/gui/Gui.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/input/PadButton.h"

namespace {

class PauseMenuTest : public OptionScreensTest {
protected:
    // A game in the play scene, as the main menu starts it.
    void StartGame() {
        LoadScene(initgame::s_SceneName);
        RunFrames(3);
        ASSERT_EQ(ActiveScene(), playing_micro::s_SceneName);
    }

    // Null once the play scene's root object is gone, which the focus test uses to show that the
    // menu left with its scene. Look it up again after a scene change instead of keeping the
    // pointer.
    PauseMenu* Menu() {
        engine::Object* play = Find(playing_micro::s_SceneName);
        return play ? play->GetComponent<PauseMenu>() : nullptr;
    }

    // Works only while the game runs and the resume lockout is over, because Escape is ignored
    // during the lockout. A failed ASSERT here returns from this helper alone; the calling test
    // goes on.
    void Pause() {
        Key(engine::KeyCode::Escape);
        ASSERT_FALSE(STATE::IsRunning());
    }

    static engine::HeadlessPlatform& Headless() {
        auto* headless = dynamic_cast<engine::HeadlessPlatform*>(&engine::Platform::Get());
        EXPECT_NE(headless, nullptr);
        return *headless;
    }

    // Desktop rows (a keyboard spreads them out).
    static engine::Rect Resume() { return PauseMenu::BR(2); }
    // Row 6 holds for the desktop layout only: on a touch device quit is at BR(4) and BR(6) is the
    // control scheme.
    static engine::Rect Quit() { return PauseMenu::BR(6); }
    // Column 0 toggles autofire, 1 repeat-fire and 2 cycles the sound level.
    static engine::Rect Square(int a) { return PauseMenu::SR(4, a, 3); }
};

TEST_F(PauseMenuTest, PlaySceneStartsRunningAndResumeLocksOutThePauseSensor) {
    StartGame();
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(STATE::IsRunning()) << "the pause menu starts the clock";

    Pause();
    RunFrames(5);
    EXPECT_FALSE(STATE::IsRunning()) << "the pause holds";
    Click(Resume());
    EXPECT_TRUE(STATE::IsRunning());
    EXPECT_GT(uibuttonsUpperAreaSensor::lockoutTimer, 0.0f);

    Key(engine::KeyCode::Escape);
    EXPECT_TRUE(STATE::IsRunning()) << "an escape right after resuming is ignored";
    RunSeconds(PauseMenu::ResumeLockout);
    Key(engine::KeyCode::Escape);
    EXPECT_FALSE(STATE::IsRunning()) << "after the lockout, escape pauses again";
}

// By keys alone: the first arrow focuses RESUME, Down the repeat-fire square under it, Right the
// sound square; QUIT GAME is under them and takes two presses as with the pointer. Escape keeps
// pausing and resuming as before.
TEST_F(PauseMenuTest, ArrowsAndReturnWorkThePauseMenuWithoutAPointer) {
    const auto tap = [this](engine::KeyCode key) {
        Press(key);
        // Two frames cover the press and its release, so the next tap counts as a new press.
        RunFrames(2);
    };
    const auto focusedOn = [](const engine::Rect& r) {
        // Compares the centre of the focused rectangle with the row, so the two need not have the
        // same size. With nothing focused the result is false.
        engine::Rect focused;
        return engine::Gui::FocusedRect(focused) && r.Contains(focused.center());
    };
    // Level 3 is the last one, so a single Return on the sound square wraps it to 0, which reads
    // "OFF".
    SETTINGS::SetSFXValue(3);
    StartGame();
    Pause();
    RunFrames(1);
    tap(engine::KeyCode::DownArrow);
    EXPECT_TRUE(focusedOn(Resume()));
    tap(engine::KeyCode::DownArrow);
    EXPECT_TRUE(focusedOn(Square(1)));
    tap(engine::KeyCode::RightArrow);
    EXPECT_TRUE(focusedOn(Square(2)));
    tap(engine::KeyCode::Return);
    EXPECT_EQ(SETTINGS::SFXLevel(), "OFF");
    tap(engine::KeyCode::DownArrow);
    EXPECT_TRUE(focusedOn(Quit()));
    tap(engine::KeyCode::Return);
    EXPECT_TRUE(Menu()->quitting);
    EXPECT_TRUE(focusedOn(Quit())) << "the confirmation keeps the focus";
    // From QUIT GAME the first Up reaches the row of squares and the second RESUME, so Return
    // resumes and the pending confirmation is dropped.
    tap(engine::KeyCode::UpArrow), tap(engine::KeyCode::UpArrow), tap(engine::KeyCode::Return);
    EXPECT_TRUE(STATE::IsRunning()) << "RESUME";
    EXPECT_FALSE(Menu()->quitting);

    RunSeconds(PauseMenu::ResumeLockout);
    Pause();
    RunFrames(1);
    EXPECT_TRUE(focusedOn(Resume())) << "the next pause keeps the focus where it was";
    // The focus starts on RESUME here, and the Downs must leave it on QUIT GAME: the first Return
    // asks, the second confirms.
    tap(engine::KeyCode::DownArrow), tap(engine::KeyCode::DownArrow), tap(engine::KeyCode::DownArrow);
    tap(engine::KeyCode::Return), tap(engine::KeyCode::Return);
    EXPECT_EQ(STATE::gamesOver, 1) << "QUIT GAME, then CONFIRM";
}

// The first press on QUIT GAME only sets the quitting flag. A second press on the same row ends
// the game, and a press elsewhere resets the flag.
TEST_F(PauseMenuTest, QuitNeedsConfirmationAndAnyOtherPressClearsIt) {
    StartGame();
    Pause();
    Click(Quit());
    EXPECT_TRUE(Menu()->quitting);
    EXPECT_EQ(STATE::gamesOver, 0);

    Click(Resume());
    EXPECT_TRUE(STATE::IsRunning());
    EXPECT_FALSE(Menu()->quitting) << "the next pause shows QUIT GAME again";

    // Without this wait the Escape in Pause() would fall into the lockout and its assertion would
    // fail.
    RunSeconds(PauseMenu::ResumeLockout);
    Pause();
    Click(Quit());
    Click(Square(2));  // the sound square also clears a pending confirmation
    EXPECT_FALSE(Menu()->quitting);
    EXPECT_EQ(STATE::gamesOver, 0);
    EXPECT_EQ(ActiveScene(), playing_micro::s_SceneName);
}

TEST_F(PauseMenuTest, ConfirmedQuitRecordsTheScoreWithoutTheGameOverLine) {
    StartGame();
    STATE::score = 4321;
    Pause();
    Click(Quit());
    // The confirmation sits on the same rectangle, so the second click needs no other target.
    Click(Quit());
    EXPECT_EQ(STATE::gamesOver, 1);
    EXPECT_EQ(HighScoreLocal::GetScore(0), 4321);
    EXPECT_FALSE(STATE::PlayGameOverAudioInHighscores);
    // Quitting has to restart the clock that the pause stopped, or the high score screen would
    // open with the game still marked as paused.
    EXPECT_TRUE(STATE::IsRunning());
    EXPECT_EQ(ActiveScene(), "highscores");
    EXPECT_EQ(STATE::score, 4321) << "the following screens show the final score";
}

// Q skips the confirmation, so it must do nothing while the game runs: the first press leaves
// gamesOver at 0, the second, after Pause(), raises it to 1.
TEST_F(PauseMenuTest, QKeyQuitsAtOnceOnlyWhilePaused) {
    StartGame();
    STATE::score = 250;
    Key(engine::KeyCode::Q);
    RunFrames(1);
    EXPECT_EQ(STATE::gamesOver, 0);
    EXPECT_EQ(ActiveScene(), playing_micro::s_SceneName);

    Pause();
    Key(engine::KeyCode::Q);
    EXPECT_EQ(STATE::gamesOver, 1);
    EXPECT_EQ(HighScoreLocal::GetScore(0), 250);
    EXPECT_FALSE(STATE::PlayGameOverAudioInHighscores);
    RunFrames(1);
    EXPECT_EQ(ActiveScene(), "highscores");
}

TEST_F(PauseMenuTest, AnyFocusChangePausesUntilResumedAndTheListenerGoesWithTheScene) {
    StartGame();
    // No frame runs between the focus change and the check, so the listener has to stop the clock
    // at once.
    Headless().SetFocus(false);
    EXPECT_FALSE(STATE::IsRunning());
    Headless().SetFocus(true);
    RunFrames(10);
    EXPECT_FALSE(STATE::IsRunning()) << "coming back finds the game paused";

    Click(Resume());
    EXPECT_TRUE(STATE::IsRunning());

    STATE::GameOver();
    // The game over needs these frames to replace the play scene; until then the menu and its
    // focus listener could still exist.
    RunFrames(2);
    ASSERT_EQ(Menu(), nullptr);
    Headless().SetFocus(false);
    Headless().SetFocus(true);
    EXPECT_TRUE(STATE::IsRunning()) << "no pause menu, no pausing";
}

// Traces the level 3, 0, 1. The click that switches the sound off must itself be silent, so the
// volume is read straight after each click from the same source.
TEST_F(PauseMenuTest, SoundSquareCyclesAndTheAcceptAtOffIsSilent) {
    SETTINGS::SetSFXValue(3);
    StartGame();
    Pause();
    Click(Square(2));
    EXPECT_EQ(SETTINGS::SFXValue(), 0);
    engine::AudioSource* accept = AUDIO::sounds().at("chirp1_minus15db").azz.Get();
    ASSERT_NE(accept, nullptr);
    EXPECT_FLOAT_EQ(accept->volume, 0.0f);
    Click(Square(2));
    EXPECT_EQ(SETTINGS::SFXValue(), 1);
    EXPECT_GT(accept->volume, 0.0f);
}

TEST_F(PauseMenuTest, FiringTogglesFlipOnlyWhereTheModeOffersThem) {
    struct Case { bool campaign; bool flips; };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.campaign ? "campaign" : "arcade");
        StartGame();
        // Set after the scene has loaded, so the menu has to go by the mode in force when it is
        // used. In the campaign case both clicks must leave the settings as they were.
        ProductConfiguration::EnableSkarvers = c.campaign;
        SETTINGS::SetzunnGameMode(c.campaign ? ZunnGameMode::SKARVERS : ZunnGameMode::ARCADE);
        const bool autofire = SETTINGS::AutofireEnabled();
        const bool repeatfire = SETTINGS::RepeatfireEnabled();
        Pause();
        Click(Square(0));
        Click(Square(1));
        EXPECT_EQ(SETTINGS::AutofireEnabled(), c.flips ? !autofire : autofire);
        EXPECT_EQ(SETTINGS::RepeatfireEnabled(), c.flips ? !repeatfire : repeatfire);
    }
}

TEST_F(PauseMenuTest, TouchDevicesPackTheRowsAndOfferTheControlSchemes) {
    SetPlatform("touch");
    StartGame();
    const MovementControlType before = MovementControlOptions::movementControlType();
    // Stops the clock directly, since the touch layout is meant for a device without an Escape
    // key.
    STATE::MasterSetRunning(false);
    RunFrames(1);
    Click(PauseMenu::BR(4));
    EXPECT_TRUE(Menu()->quitting) << "quit sits two rows higher without a keyboard";
    // Also shows that changing the control scheme counts as another press and clears the pending
    // quit.
    Click(PauseMenu::BR(6));
    EXPECT_NE(MovementControlOptions::movementControlType(), before);
    EXPECT_FALSE(Menu()->quitting);
    Click(PauseMenu::BR(0));
    EXPECT_TRUE(STATE::IsRunning());
}

TEST_F(PauseMenuTest, TelevisionOverlayOpensOncePerPauseAndPadButtonResumes) {
    SetPlatform("tv");
    int opened = 0, closed = 0;
    // Counters take the place of the real overlay. Ten paused frames must give one open, not ten,
    // and resuming one close.
    PauseMenu::televisionPauseOpen = [&] { ++opened; };
    PauseMenu::televisionPauseClose = [&] { ++closed; };
    StartGame();
    RunFrames(3);
    EXPECT_EQ(opened + closed, 0);

    STATE::MasterSetRunning(false);
    RunFrames(10);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 0);

    Key(engine::PadButtonKey(engine::PadButton::B));
    EXPECT_TRUE(STATE::IsRunning());
    RunFrames(5);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
}

}  // namespace

namespace {

// The player left without controls gets the game paused; a pad arriving changes nothing.
TEST_F(PauseMenuTest, UnpluggingAPadMidGamePauses) {
    for (const char* kind : {"tv", "pc"}) {
        SCOPED_TRACE(kind);
        SetPlatform(kind);
        StartGame();
        // With f as the next frame, one pad is present from f to f+9, two from f+10 to f+19 and
        // one from f+20. Running 19 frames ends at f+18 with both pads in; two more reach f+20,
        // where the count drops.
        const long f = NextFrame();
        input_.SetPadCount(f, f + 9, 1);
        input_.SetPadCount(f + 10, f + 19, 2);
        input_.SetPadCount(f + 20, f + 100, 1);
        RunFrames(19);
        EXPECT_TRUE(STATE::IsRunning()) << "plugging in a second pad";
        RunFrames(2);
        EXPECT_FALSE(STATE::IsRunning()) << "one of two pads unplugged";
        // Ends the paused game so that the next platform starts from a new one.
        STATE::GameOver();
        RunFrames(2);
    }
}

}  // namespace
