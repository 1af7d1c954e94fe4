/*
 * Plays the television menu with pad buttons, both as the main menu and as the overlay over a
 * paused game, and checks its mode, entries, cursor, sounds and scenes. OpenMainMenu brings up the
 * first form and StartGameAndPause the second; the other helpers then act on whichever menu is
 * found at that moment. Tables of cases share one running world, so settings or a game left by one
 * row carry over into the next unless the loop resets them. Clock, score and settings are static
 * state shared by the menu, the play scene and the tests.
 */
#include "tests/menus/IntroMenuFixture.h"

#include "audio/AUDIO.h"
#include "audio/uisounds.h"
#include "game/Autopilot.h"
#include "game/STATE.h"
#include "highscores/HighScoreLocal.h"
#include "highscores/highscore_tv.h"
#include "menus/PauseMenu.h"
#include "menus/keybindings.h"
#include "menus/mainmenu_tv.h"
#include "menus/mainmenu_tv_ControlsExplanation.h"
#include "menus/zeroscene.h"
#include "online/ButtonOpenURL.h"
#include "settings/SETTINGS.h"
#include "varpod/VPM.h"

#include "engine/audio/AudioMixer.h"
#include "engine/input/Input.h"
#include "engine/input/PadButton.h"
#include "engine/window/DefaultAxes.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::PadButton;
using Mode = mainmenu_tv_mode;

class TelevisionMenuTest : public MenuFlowTest {
protected:
    void SetUp() override {
        MenuFlowTest::SetUp();
        // Axes are global, so the list is emptied before the defaults go in; otherwise axes
        // defined earlier could stay beside them.
        engine::Input::ClearAxes();
        engine::DefineDefaultAxes();
        engine::AudioMixer::RegisterResourceLoaders();  // the menu's clips
        UseDevice("tv");
        ButtonOpenURL::s_Website().clear();
        // A stand-in for the controls screen the options lead to.
        engine::SceneManager::Register(keybindings::s_SceneName, [] { engine::CreateObject(keybindings::s_SceneName); });
    }
    void TearDown() override {
        // Undoes the global changes of SetUp first and leaves the base fixture for last, the
        // reverse of the set-up order.
        ButtonOpenURL::s_Website().clear();
        engine::Input::ClearAxes();
        MenuFlowTest::TearDown();
    }

    // Searches on each call because the component changes with its scene: opening, dismissing or
    // ending a game can replace or remove it. Null means no television menu is loaded.
    static mainmenu_tv* Menu() { return engine::FindComponent<mainmenu_tv>(); }
    static bool Loaded(const std::string& scene) { return engine::SceneManager::GetSceneByName(scene).IsValid(); }

    // Activation only asks for the scene; the component can be found after the frames that follow.
    void OpenMainMenu() {
        mainmenu::ActivateMainMenu();
        RunFrames(2);
        ASSERT_NE(Menu(), nullptr);
    }
    // A game in the play scene, paused with the pad's Start button: the overlay is up.
    void StartGameAndPause() {
        // The three frames let play begin before Start is pressed. The overlay then needs frames
        // of its own, since the play scene's pause menu opens it.
        StartGame();
        RunFrames(3);
        Pad(PadButton::Start);
        RunFrames(2);
        ASSERT_FALSE(STATE::IsRunning());
        ASSERT_NE(Menu(), nullptr);
        ASSERT_EQ(Menu()->mode, Mode::PAUSED);
    }
    // One press of a pad button, run with the frame after it (the release).
    void Pad(PadButton button) {
        Press(engine::PadButtonKey(button));
        RunFrames(2);
    }
    void Down(int times) {
        // Zero or a negative count presses nothing, which the accept table relies on.
        for (int i = 0; i < times; ++i) Pad(PadButton::DPadDown);
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> texts;
        // Goes up to numEntries only; the slots behind it exist but have no text in the current
        // mode.
        for (int i = 0; i < Menu()->numEntries; ++i) texts.push_back(Menu()->Look(i).text);
        return texts;
    }
    // Which of the menu's clips played since the last call.
    std::string ClipsPlayed() {
        // Reading also purges the record, so a test calls this once to drop earlier sounds, acts,
        // and calls it again. The names come in a fixed order with a trailing space: a plain step
        // gives "move ", a step past the end "end ".
        const uisounds* sounds = Menu()->UI_Sounds.Get();
        std::string     played;
        if (SoundWasAskedFor(sounds->ac_MoveCursor->name())) played += "move ";
        if (SoundWasAskedFor(sounds->ac_EndCursor->name())) played += "end ";
        if (SoundWasAskedFor(sounds->ac_Accept->name())) played += "accept ";
        AUDIO::Purge();
        return played;
    }
};

// ---- the screens ----

TEST_F(TelevisionMenuTest, EachScreenListsItsEntriesWithTheCursorWhereItBelongs) {
    // Each row sets the view, opens the main menu and lets reach press its way to the screen. The
    // view matters because the control entry is listed in the top-down pause menu only. Cursor 1
    // on the two questions is NO!, so accepting without moving declines.
    const struct {
        const char*              what;
        ZunnViewMode             view;
        std::function<void()> reach;
        std::string              title;
        std::vector<std::string> entries;
        int                      cursor;
    } cases[] = {
        {"main list", ZunnViewMode::BASIC, [] {}, "SKARVERS",
         {"PLAY!", "MODE", "OPTIONS", "OTHER GAMES!", "QUIT"}, 0},
        {"options", ZunnViewMode::BASIC, [this] { Down(2), Pad(PadButton::A); }, "OPTIONS",
         {"AUDIO: HIGH", "MUSIC: MED", "CONTROLS", "BACK"}, 0},
        {"quit app", ZunnViewMode::BASIC, [this] { Pad(PadButton::B); }, "QUIT APP?",
         {"YES", "NO!"}, 1},
        {"paused, top-down", ZunnViewMode::BASIC, [this] { StartGameAndPause(); }, "PAUSED",
         {"RESUME", "AUDIO: HIGH", "QUIT", "CTRL: REL"}, 0},
        {"paused, third person: no control entry", ZunnViewMode::THIRD,
         [this] { StartGameAndPause(); }, "PAUSED", {"RESUME", "AUDIO: HIGH", "QUIT"}, 0},
        {"quit game", ZunnViewMode::BASIC,
         [this] { StartGameAndPause(), Down(2), Pad(PadButton::A); }, "QUIT GAME?",
         {"YES", "NO!"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The top level, 3 of 0 to 3, is what makes the audio entry read HIGH in the rows below.
        SETTINGS::SetSFXValue(SETTINGS::NumSFXLevels - 1);
        SETTINGS::SetzunnViewMode(c.view);
        OpenMainMenu();
        c.reach();
        EXPECT_EQ(Menu()->title(), c.title);
        EXPECT_EQ(Entries(), c.entries);
        EXPECT_EQ(Menu()->cursor, c.cursor);
        // A shorter list must blank the slots it does not use, or entries of a longer list would
        // stay on screen.
        for (int i = Menu()->numEntries; i < mainmenu_tv::MaxEntries; ++i) EXPECT_EQ(Menu()->Look(i).text, "");
    }
}

// Past either end the cursor stays and the end clip plays instead of the move clip.
TEST_F(TelevisionMenuTest, TheCursorStopsAtBothEndsWithTheEndClip) {
    const struct {
        const char*  what;
        ZunnViewMode view;
        bool         paused;
        int          entries;
    } cases[] = {
        {"main list", ZunnViewMode::BASIC, false, 5},
        {"paused, top-down", ZunnViewMode::BASIC, true, 4},
        {"paused, third person", ZunnViewMode::THIRD, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SETTINGS::SetzunnViewMode(c.view);
        OpenMainMenu();
        if (c.paused) StartGameAndPause();
        // Drops the sounds made while opening and pausing, so the next call reports the Up press
        // alone.
        ClipsPlayed();
        Pad(PadButton::DPadUp);
        EXPECT_EQ(Menu()->cursor, 0);
        EXPECT_EQ(ClipsPlayed(), "end ");
        // With five entries, four Downs move the cursor from 0 to 4 with the move clip; the fifth
        // leaves it at 4 and plays the end clip.
        for (int i = 1; i < c.entries; ++i) {
            Pad(PadButton::DPadDown);
            EXPECT_EQ(Menu()->cursor, i);
            EXPECT_EQ(ClipsPlayed(), "move ");
        }
        Pad(PadButton::DPadDown);
        EXPECT_EQ(Menu()->cursor, c.entries - 1);
        EXPECT_EQ(ClipsPlayed(), "end ");
        if (c.paused) STATE::GameOver();
        RunFrames(2);
    }
}

TEST_F(TelevisionMenuTest, LeavingAndComingBackRestoresTheSavedCursor) {
    OpenMainMenu();
    // Four steps reach QUIT at index 4. The question has its own cursor, starting at 1, so
    // returning to 4 shows that the main list's position was saved.
    Down(4);
    Pad(PadButton::A);  // QUIT
    ASSERT_EQ(Menu()->mode, Mode::QUITAPP);
    EXPECT_EQ(Menu()->cursor, 1) << "on NO!";
    Pad(PadButton::A);
    EXPECT_EQ(Menu()->mode, Mode::MAINMENU);
    EXPECT_EQ(Menu()->cursor, 4) << "back on QUIT";

    // Two steps up from 4 reach OPTIONS at 2. This time the way back is B instead of an entry, and
    // the position must be restored as well.
    Pad(PadButton::DPadUp), Pad(PadButton::DPadUp);
    Pad(PadButton::A);  // OPTIONS
    ASSERT_EQ(Menu()->mode, Mode::OPTIONS);
    Pad(PadButton::B);
    EXPECT_EQ(Menu()->mode, Mode::MAINMENU);
    EXPECT_EQ(Menu()->cursor, 2) << "back on OPTIONS";
}

// A stick or d-pad held on the list keeps stepping after a short delay.
TEST_F(TelevisionMenuTest, AHeldDirectionWalksTheList) {
    OpenMainMenu();
    // Hold only schedules the input; the 61 frames below play it and the release. The repeats must
    // bring the cursor to the last entry, 4, where it stops however many more follow.
    Hold(engine::PadButtonKey(PadButton::DPadDown), 60);
    RunFrames(61);
    EXPECT_EQ(Menu()->cursor, 4);
}

// ---- accept and back ----

TEST_F(TelevisionMenuTest, AcceptActsByScreenAndEntry) {
    // Lives outside the table because the row that ends a game captures it by reference; the loop
    // fills it in just before the accept press.
    int gamesBefore = 0;
    // downs is the entry to stand on when A is pressed, and -1 means one step up to YES. A
    // question opens at cursor 1, so downs 0 gives Down(-1), which presses nothing and stays on
    // NO!.
    const struct {
        const char*  what;
        bool         inGame;
        Mode         mode;
        int          downs;
        std::function<void()> check;
    } rows[] = {
        {"PLAY! loads the game half a second later", false, Mode::MAINMENU, 0,
         [this] {
             EXPECT_TRUE(Menu()->GoingToPlay);
             EXPECT_EQ(Menu()->Look(0).color, mainmenu_tv::ChosenColor);
             EXPECT_EQ(Menu()->Look(0).scale, glm::vec3(mainmenu_tv::ChosenScale));
             EXPECT_EQ(Menu()->Look(1).color, mainmenu_tv::UnchosenColor);
             // A press during the delay must not move the cursor away from the chosen entry.
             Down(1);
             EXPECT_EQ(Menu()->cursor, 0) << "frozen";
             RunSeconds(mainmenu_tv::PlayDelay);
             // The set-up scene passes on to play by itself, so either may be active at this
             // moment.
             EXPECT_TRUE(Active() == "initgame" || Active() == "playing_micro") << Active();
         }},
        {"MODE cycles the view", false, Mode::MAINMENU, 1,
         [] { EXPECT_TRUE(SETTINGS::IsThirdPersonCameraMode()); }},
        {"OPTIONS", false, Mode::MAINMENU, 2, [] { EXPECT_EQ(Menu()->mode, Mode::OPTIONS); }},
        {"OTHER GAMES! opens the page half a second later", false, Mode::MAINMENU, 3,
         [this] {
             // Slightly more than the half second of delay, so the page request has been made by
             // the time of the check.
             RunSeconds(0.6f);
             auto& platform = dynamic_cast<engine::HeadlessPlatform&>(engine::Platform::Get());
             EXPECT_EQ(platform.openedUrls(), std::vector<std::string>{"https://127.0.0.1/games"});
         }},
        {"QUIT asks", false, Mode::MAINMENU, 4, [] { EXPECT_EQ(Menu()->mode, Mode::QUITAPP); }},
        {"options' audio cycles the level", false, Mode::OPTIONS, 0,
         [] {
             // The loop starts the level at 3, the last, so one accept wraps it to 0.
             EXPECT_EQ(SETTINGS::SFXValue(), 0);
             EXPECT_EQ(Menu()->Look(0).text, "AUDIO: OFF");
             EXPECT_EQ(Menu()->mode, Mode::OPTIONS);
         }},
        {"options' music cycles its level", false, Mode::OPTIONS, 1,
         [] {
             EXPECT_EQ(SETTINGS::MusicLevel(), "HIGH");
             EXPECT_EQ(Menu()->Look(1).text, "MUSIC: HIGH");
             EXPECT_EQ(SETTINGS::SFXValue(), 3) << "the sound level stays";
             EXPECT_EQ(Menu()->mode, Mode::OPTIONS);
         }},
        {"options' CONTROLS", false, Mode::OPTIONS, 2,
         [this] {
             RunFrames(1);
             EXPECT_TRUE(Loaded(keybindings::s_SceneName));
         }},
        {"options' BACK", false, Mode::OPTIONS, 3, [] { EXPECT_EQ(Menu()->mode, Mode::MAINMENU); }},
        {"quit app YES", false, Mode::QUITAPP, -1,
         [] { EXPECT_TRUE(engine::Platform::Get().QuitRequested()); }},
        {"quit app NO!", false, Mode::QUITAPP, 0, [] { EXPECT_EQ(Menu()->mode, Mode::MAINMENU); }},
        {"RESUME", true, Mode::PAUSED, 0,
         [this] {
             // The clock restarts and the overlay's scene is unloaded; the frames give the
             // unloading time to finish.
             RunFrames(2);
             EXPECT_TRUE(STATE::IsRunning());
             EXPECT_FALSE(Loaded(mainmenu_tv::s_SceneName));
         }},
        {"paused audio", true, Mode::PAUSED, 1,
         [] {
             EXPECT_EQ(Menu()->Look(1).text, "AUDIO: OFF");
             EXPECT_FALSE(STATE::IsRunning());
         }},
        {"paused QUIT asks", true, Mode::PAUSED, 2, [] { EXPECT_EQ(Menu()->mode, Mode::QUITGAME); }},
        {"paused control flips the steering", true, Mode::PAUSED, 3,
         [] {
             EXPECT_TRUE(VPM::Settings::EnableDPADDirectional()->bValue());
             EXPECT_EQ(Menu()->Look(3).text, "CTRL: DIR");
         }},
        {"quit game YES ends the game into the television menu", true, Mode::QUITGAME, -1,
         [this, &gamesBefore] {
             // Ending the game replaces the scenes, so the menu checked below is a new one in its
             // main mode and not the overlay that was accepted.
             RunFrames(3);
             EXPECT_EQ(STATE::gamesOver, gamesBefore + 1);
             EXPECT_EQ(Active(), mainmenu_tv::s_SceneName);
             EXPECT_TRUE(Loaded(mainmenu_tv::s_CameraSceneName));
             ASSERT_NE(Menu(), nullptr);
             EXPECT_EQ(Menu()->mode, Mode::MAINMENU);
         }},
        {"quit game NO! resumes", true, Mode::QUITGAME, 0,
         [this] {
             RunFrames(2);
             EXPECT_TRUE(STATE::IsRunning());
             EXPECT_FALSE(Loaded(mainmenu_tv::s_SceneName));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Earlier rows change the sound level, the view and the steering, so all three go back to
        // known values before the menu opens.
        SETTINGS::SetSFXValue(SETTINGS::NumSFXLevels - 1);
        SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);
        VPM::Settings::EnableDPADDirectional()->SetbValue(false);
        // Gives the OTHER GAMES! row an address to open, since SetUp clears it.
        ButtonOpenURL::s_Website = "https://127.0.0.1/games";
        OpenMainMenu();
        if (row.inGame) StartGameAndPause();
        // Index 2 is OPTIONS in the main list and QUIT in the pause list, hence the same two steps
        // for both screens.
        if (row.mode == Mode::OPTIONS) Down(2), Pad(PadButton::A);
        if (row.mode == Mode::QUITAPP) Pad(PadButton::B);
        if (row.mode == Mode::QUITGAME) Down(2), Pad(PadButton::A);
        ASSERT_EQ(Menu()->mode, row.mode);
        // The yes/no screens open on NO!: -1 reaches YES.
        if (row.downs < 0) Pad(PadButton::DPadUp);
        else Down(row.downs - Menu()->cursor);
        // Sounds and game count are taken after the cursor has been placed and before A, so that
        // only the accept shows up in the checks.
        ClipsPlayed();
        gamesBefore = STATE::gamesOver;
        Pad(PadButton::A);
        // The menu may also be gone by now, as after RESUME, so the null test comes first.
        if (Menu() && STATE::gamesOver == gamesBefore) {  // a new menu purges the sounds
            EXPECT_EQ(ClipsPlayed(), "accept ");
        }
        row.check();
        // Rows such as RESUME or the paused audio leave a game open; it is ended here, while rows
        // that stayed in the menu have none to end.
        if (STATE::IsInActualGame) STATE::GameOver();
        RunFrames(2);
    }
}

TEST_F(TelevisionMenuTest, BackLeadsToTheMainListOrToQuitApp) {
    const struct {
        Mode from;
        Mode to;
    } rows[] = {
        {Mode::OPTIONS, Mode::MAINMENU}, {Mode::QUITAPP, Mode::MAINMENU}, {Mode::MAINMENU, Mode::QUITAPP},
        {Mode::PAUSED, Mode::QUITAPP},   {Mode::QUITGAME, Mode::QUITAPP},
    };
    OpenMainMenu();
    for (const auto& row : rows) {
        // Sets the mode directly, so the two pause screens can be checked without a game
        // underneath.
        Menu()->EnterMode(row.from);
        // Any value above zero would do: it shows that going back restarts the idle wait.
        Menu()->dwellTimer = 5.0f;
        Menu()->ProcessBack();
        EXPECT_EQ(Menu()->mode, row.to) << static_cast<int>(row.from);
        EXPECT_EQ(Menu()->dwellTimer, 0.0f);
    }
    // With the pad: B on the main list, B again on the question.
    Menu()->EnterMode(Mode::MAINMENU);
    Pad(PadButton::B);
    EXPECT_EQ(Menu()->mode, Mode::QUITAPP);
    Pad(PadButton::B);
    EXPECT_EQ(Menu()->mode, Mode::MAINMENU);
}

// In the pause overlay the pad's Back (or the Escape key) opens "QUIT APP?", and NO! or Back there
// shows the pause list again, never the main list, whose PLAY! or MODE would start a game over the
// paused one or change its mode; the game stays paused throughout. Start is the pause toggle: it
// resumes at once.
TEST_F(TelevisionMenuTest, BackFromThePauseOverlayAsksQuitAppAndStartResumes) {
    const struct {
        const char*           what;
        std::function<void()> back;
    } rows[] = {
        {"pad Back", [this] { Pad(PadButton::Back); }},
        {"Escape key", [this] { Press(engine::KeyCode::Escape), RunFrames(2); }},
    };
    OpenMainMenu();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        StartGameAndPause();
        row.back();
        ASSERT_NE(Menu(), nullptr) << "the overlay stays open";
        EXPECT_FALSE(STATE::IsRunning());
        EXPECT_EQ(Menu()->mode, Mode::QUITAPP);
        // The question opens on NO!, so A alone declines it.
        Pad(PadButton::A);  // NO!
        EXPECT_EQ(Menu()->mode, Mode::PAUSED);
        EXPECT_EQ(Menu()->title(), "PAUSED");
        EXPECT_EQ(Entries()[0], "RESUME");
        EXPECT_EQ(Menu()->cursor, 0) << "back on the entry the question came from";
        EXPECT_FALSE(STATE::IsRunning());
        // The first Back asks the question again and the second withdraws it, so both ways out of
        // it lead to the pause list.
        row.back();
        row.back();
        EXPECT_EQ(Menu()->mode, Mode::PAUSED) << "back from the question, too";
        EXPECT_FALSE(STATE::IsRunning());
        // Ends the game that is still paused, so the next row can start its own.
        STATE::GameOver();
        RunFrames(3);
    }
    StartGameAndPause();
    Pad(PadButton::Start);
    EXPECT_TRUE(STATE::IsRunning());
    EXPECT_FALSE(Loaded(mainmenu_tv::s_SceneName));
    STATE::GameOver();
}

// ---- the clock ----

TEST_F(TelevisionMenuTest, TheOverlayStopsTheClockOncePerPauseAndNeverTimesOut) {
    OpenMainMenu();
    StartGame();
    RunFrames(3);
    // Called directly instead of through a pause: the call itself stops the clock before a frame
    // has run, while the scene appears a few frames later.
    mainmenu_tv::ActivateForPauseOverlay();
    EXPECT_FALSE(STATE::IsRunning());
    EXPECT_TRUE(mainmenu_tv::UseForPauseOverlay);
    RunFrames(2);
    EXPECT_TRUE(Loaded(mainmenu_tv::s_SceneName));
    EXPECT_EQ(Active(), "playing_micro") << "added over play";
    EXPECT_EQ(world().FindComponents<mainmenu_tv>().size(), 1u);
    // Longer than the idle limit on purpose. The wait adds up game time steps, which are 0 while
    // the clock stands, so the overlay cannot drop back to the intro.
    RunSeconds(mainmenu_tv::IdleReturnSeconds + 5.0f);
    EXPECT_EQ(Menu()->dwellTimer, 0.0f) << "the step is 0 while paused";
    EXPECT_TRUE(Loaded(mainmenu_tv::s_SceneName));
    // Dismissing restarts the clock at once; the scene goes during the next frames.
    mainmenu_tv::Dismiss();
    EXPECT_TRUE(STATE::IsRunning());
    RunFrames(2);
    EXPECT_FALSE(Loaded(mainmenu_tv::s_SceneName));

    // The pause menu hands each pause to the overlay exactly once.
    for (int pause = 0; pause < 2; ++pause) {
        // Stops the clock without the pad, so it is the pause menu in the play scene that has to
        // notice and open the overlay. Over five frames it must not open a second one, and the
        // second round shows that it is ready again after a resume.
        STATE::MasterSetRunning(false);
        RunFrames(5);
        EXPECT_EQ(world().FindComponents<mainmenu_tv>().size(), 1u);
        EXPECT_TRUE(Loaded(mainmenu_tv_ControlsExplanation::s_SceneName));
        STATE::MasterSetRunning(true);
        RunFrames(3);
        EXPECT_FALSE(Loaded(mainmenu_tv::s_SceneName));
        EXPECT_FALSE(Loaded(mainmenu_tv_ControlsExplanation::s_SceneName)) << "it leaves when the clock runs";
    }
    STATE::GameOver();
}

TEST_F(TelevisionMenuTest, LeftAloneTheMainMenuReturnsToTheIntro) {
    OpenMainMenu();
    // With a limit of N seconds, the two waits add up to 2N - 2 but neither reaches N alone, since
    // the press resets the timer. The last 1.5 seconds bring the second wait to N + 0.5, past the
    // limit.
    RunSeconds(mainmenu_tv::IdleReturnSeconds - 1.0f);
    Pad(PadButton::DPadDown);
    RunSeconds(mainmenu_tv::IdleReturnSeconds - 1.0f);
    EXPECT_EQ(Active(), mainmenu_tv::s_SceneName) << "a press restarts the wait";
    RunSeconds(1.5f);
    EXPECT_EQ(Active(), intro2::s_SceneName);
}

// ---- the rest of the screen ----

TEST_F(TelevisionMenuTest, ControlsExplanationShowsTheSchemeTheStickDrives) {
    // Scheme 1 is shown only when the view is top-down and the directional setting is on; in third
    // person the setting has no effect.
    const struct {
        ZunnViewMode view;
        bool         directional;
        int          shown;
    } cases[] = {
        {ZunnViewMode::BASIC, true, 1},
        {ZunnViewMode::BASIC, false, 0},
        {ZunnViewMode::THIRD, true, 0},
        {ZunnViewMode::THIRD, false, 0},
    };
    OpenMainMenu();
    StartGameAndPause();
    ASSERT_TRUE(Loaded(mainmenu_tv_ControlsExplanation::s_SceneName));
    for (const auto& c : cases) {
        SETTINGS::SetzunnViewMode(c.view);
        VPM::Settings::EnableDPADDirectional()->SetbValue(c.directional);
        // One frame is enough for the explanation to pick up changed settings, even though the
        // clock is stopped.
        RunFrames(1);
        EXPECT_EQ(VPM::Settings::CurrentlyDisplayedControlScheme()->iValue(), c.shown)
            << static_cast<int>(c.view) << " " << c.directional;
    }
    SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);
    STATE::GameOver();
}

TEST_F(TelevisionMenuTest, EntriesMoveAsideAndTheScoreBoxShowsOnlyWithABestScore) {
    OpenMainMenu();
    const highscore_tv* box = engine::FindComponent<highscore_tv>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(Menu()->AlignedOffset());
    EXPECT_FALSE(box->Showing());
    // Reads the anchor of the text's parent, because that is the transform that moves the entry
    // aside.
    const auto entryAnchor = [] {
        return engine::ui::RectTransform::Of(*Menu()->theList[0]->GetObject()->parent()).anchorMin.x;
    };
    // A slot exists for every possible entry, whatever the current list needs, so index 0 is there
    // to read.
    ASSERT_EQ(Menu()->theList.size(), static_cast<size_t>(mainmenu_tv::MaxEntries));
    EXPECT_EQ(entryAnchor(), Menu()->rtAlignCenter->anchorMin.x);
    // Both queries follow the recorded score at once, but the entries keep their old anchors until
    // the next frame, which is why one runs before the position is read.
    HighScoreLocal::RecordThisScore(4000);
    EXPECT_TRUE(Menu()->AlignedOffset());
    EXPECT_TRUE(box->Showing());
    RunFrames(1);
    EXPECT_EQ(entryAnchor(), Menu()->rtAlignOffset->anchorMin.x);
    EXPECT_LT(Menu()->rtAlignOffset->anchorMin.x, Menu()->rtAlignCenter->anchorMin.x) << "left of the box";
    Pad(PadButton::B);  // "QUIT APP?"
    EXPECT_FALSE(Menu()->AlignedOffset());
    EXPECT_FALSE(box->Showing()) << "only on the main list";
}

TEST_F(TelevisionMenuTest, TheSelectedEntryIsYellowAndTheOthersGrey) {
    OpenMainMenu();
    Down(1);
    EXPECT_EQ(Menu()->Look(1).color, STATE::Color_Selected);
    EXPECT_TRUE(Menu()->Look(1).selected);
    // Checks the remaining four of the five main entries, which must be back at normal size as
    // well as grey.
    for (int i : {0, 2, 3, 4}) {
        EXPECT_EQ(Menu()->Look(i).color, STATE::Color_Deselected);
        EXPECT_EQ(Menu()->Look(i).scale, glm::vec3(1.0f));
    }
}

// Button X cycles the mode from the menu; over a paused game it must not (the game's score would
// be filed under the other mode).
TEST_F(TelevisionMenuTest, ButtonXCyclesTheModeOnlyFromTheMainMenu) {
    OpenMainMenu();
    // Two presses go to third person and back to top-down. The game then starts top-down, so a
    // press that wrongly worked in the overlay would show as third person.
    Pad(PadButton::X);
    EXPECT_TRUE(SETTINGS::IsThirdPersonCameraMode());
    EXPECT_EQ(Menu()->gameModeLine(), ProductConfiguration::GetCurrentPlayModeShortDescription());
    Pad(PadButton::X);
    EXPECT_FALSE(SETTINGS::IsThirdPersonCameraMode());
    StartGameAndPause();
    Pad(PadButton::X);
    EXPECT_FALSE(SETTINGS::IsThirdPersonCameraMode());
    EXPECT_EQ(Menu()->gameModeLine(), "");
    STATE::GameOver();
}

// ---- the autopilot ----

// Between games it presses the pad's A button, as a television player would: from the game over
// straight to the television menu, and "PLAY!" from there.
TEST_F(TelevisionMenuTest, TheAutopilotPlaysOnThroughTheTelevisionMenuWithThePad) {
    // Keeps the scene that was active at each press, so the test can tell where the autopilot
    // pressed and not only what.
    std::vector<std::pair<std::string, engine::KeyCode>> presses;
    Autopilot::SetKeyPresser([&](engine::KeyCode key) {
        presses.emplace_back(Active(), key);
        // The key goes into the scripted input for a coming frame, so the menu receives it the way
        // it receives a player's press.
        input_.Press(NextFrame() + 1, key);
    });
    Autopilot::Create();
    StartGame();
    STATE::GameOver();
    RunFrames(2);
    ASSERT_EQ(Active(), mainmenu_tv::s_SceneName);
    // The wait before the press, then the delay between PLAY! and loading, plus 0.2 seconds to
    // spare.
    RunSeconds(Autopilot::kMenuPressDelay + mainmenu_tv::PlayDelay + 0.2f);
    ASSERT_FALSE(presses.empty());
    EXPECT_EQ(presses[0].first, mainmenu_tv::s_SceneName);
    EXPECT_EQ(presses[0].second, engine::PadButtonKey(PadButton::A));
    RunFrames(3);
    EXPECT_EQ(Active(), "playing_micro") << "a new game";
    for (const auto& press : presses) EXPECT_NE(press.first, mainmenu::s_Mainmenu_PRIVATE);
}

// ---- the whole flow, with a pad only ----

TEST_F(TelevisionMenuTest, APadAloneBootsPlaysPausesQuitsAndComesBack) {
    // Starts at the boot scene, so the way to the menu is tested too; the other tests open the
    // menu directly.
    LoadScene(zeroscene::s_SceneName);
    RunFrames(2);
    ASSERT_EQ(Active(), intro2::s_SceneName) << "a television boots into the story";
    Pad(PadButton::A);  // the whole text
    Pad(PadButton::A);  // on to the menu
    RunFrames(1);
    ASSERT_EQ(Active(), mainmenu_tv::s_SceneName);
    EXPECT_TRUE(Loaded(mainmenu_tv::s_CameraSceneName));
    Pad(PadButton::A);  // PLAY!
    RunSeconds(1.0f);
    ASSERT_EQ(Active(), "playing_micro");
    // Only schedules the button; the frames that play it are run by the ten seconds below.
    Hold(engine::PadButtonKey(PadButton::A), 600);  // fire at whatever comes
    RunSeconds(10.0f);
    Pad(PadButton::Start);
    ASSERT_FALSE(STATE::IsRunning());
    ASSERT_NE(Menu(), nullptr);
    // Read while the clock is stopped, so the score can no longer change before it is compared
    // with the table.
    const int score = STATE::score;
    Down(2);
    Pad(PadButton::A);  // QUIT
    // The question opens on NO!, so one step up is needed before A confirms.
    Pad(PadButton::DPadUp);
    Pad(PadButton::A);  // YES
    RunFrames(3);
    EXPECT_EQ(STATE::gamesOver, 1);
    EXPECT_EQ(Active(), mainmenu_tv::s_SceneName);
    EXPECT_EQ(HighScoreLocal::GetScore(0), score) << "the game's score is in the table";
    EXPECT_NE(world().FindComponents<mainmenu>().size(), 1u) << "never the pointer menu";
}

}  // namespace
