/*
 * Drives the four-way mode screen through intent strings, keyboard keys and the television cursor,
 * then checks that settings, observables, stored preferences and the next scene agree. A pair of
 * modes travels as one number from 0 to 3, with the view in bit 0 and the game in bit 1. The modes
 * live in SETTINGS and not in the screen, so tests set their starting modes first and open the
 * screen before they signal an intent. Scene changes become visible only after frames have run,
 * which is why the helpers pair an input with a fixed number of frames.
 */
#include "tests/highscores/ScoreScreenFixture.h"

#include "game/CallAfterDelay.h"
#include "menus/gameoptions2.h"
#include "settings/ProductConfiguration.h"
#include "settings/configure.h"
#include "varpod/VPM.h"

#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/window/DefaultAxes.h"

namespace {

using engine::KeyCode;

// The four-way mode screen with the campaign switched on.
class GameOptions2Test : public ScoreScreenTest {
protected:
    void SetUp() override {
        ScoreScreenTest::SetUp();
        engine::DefineDefaultAxes();
        ProductConfiguration::EnableSkarvers = true;
        // The empty builder is only a fallback for a free name; a start scene that is already
        // registered is kept.
        if (!engine::SceneManager::IsRegistered(SceneNames::Initgame))
            engine::SceneManager::Register(SceneNames::Initgame, [] {});
    }

    // The television flag is written before the load, so the screen already finds it when its
    // start code runs in the single frame that follows.
    void OpenScreen(bool television = false) {
        configure::Instance().TV = television;
        LoadScene(gameoptions2::s_SceneName);
        RunFrames(1);  // started
    }
    // Valid only while the mode screen is loaded, because the found component is dereferenced
    // directly. After a play press, read it before PlayDelay has run out.
    gameoptions2& Screen() { return *world().FindComponent<gameoptions2>(); }
    static void Signal(const std::string& intent) { VPM::UserIntent()->SetValue(intent); }
    static void SetModes(int from4) { SETTINGS::DriveViewAndGameViaSelectFrom4(from4); }
    // INVALID for both arguments overrides neither mode, so the result is the current pair, the
    // same number that SetModes takes.
    static int  Modes() { return SETTINGS::CombineModesToSelectFrom4(ZunnViewMode::INVALID, ZunnGameMode::INVALID); }
    static int  Cursor() { return VPM::gameoptions2::CursorTV()->iValue(); }
    // A press, and a frame without it, so that the next press of the same key is a new one.
    void PressAndRun(KeyCode key) {
        Press(key);
        RunFrames(2);
    }
};

TEST_F(GameOptions2Test, EachIntentChoosesItsModesAndTheObservablesFollow) {
    // Modes as select-from-4: bit 0 the mosh pit, bit 1 the campaign.
    struct Case { int from; const char* intent; int to; };
    // The first digit of an intent is the view and the second the game; 1 clears the mode's bit, 2
    // sets it and 0 leaves it alone. So "1x0" from 3 clears only bit 0 and gives 2, while "1x2"
    // gives 2 from any start.
    const Case cases[] = {
        {3, "1x0_Button_Basic", 2},    {0, "2x0_Button_Mosh", 1}, {3, "0x1_Button_Arcade", 1},
        {0, "0x2_Button_Skarvers", 2}, {3, "1x1_Button", 0},      {0, "2x1_Button", 1},
        {0, "1x2_Button", 2},          {0, "2x2_Button", 3},
    };
    OpenScreen();
    for (const Case& c : cases) {
        SetModes(c.from);
        Signal(c.intent);
        EXPECT_EQ(Modes(), c.to) << c.intent;
        EXPECT_EQ(VPM::gameoptions2::SelectFrom4()->iValue(), c.to) << c.intent;
        EXPECT_EQ(VPM::gameoptions2::SelectViewMode()->iValue(), c.to & 1) << c.intent;
        EXPECT_EQ(VPM::gameoptions2::SelectGameMode()->iValue(), c.to >> 1) << c.intent;
        EXPECT_EQ(VPM::gameoptions2::Description()->Value(),
                  ProductConfiguration::GetCurrentGameAndViewModeLongDescriptions()) << c.intent;
        // Preferences hold each mode as 1 or 2, not as the bit: modes 2 are stored as view 1 and
        // game 2. The default of 0 matches neither, so a missing entry fails too.
        EXPECT_EQ(engine::Prefs::GetInt(SETTINGS::s_ZunnViewMode, 0), (c.to & 1) ? 2 : 1) << "stored view";
        EXPECT_EQ(engine::Prefs::GetInt(SETTINGS::s_ZunnGameMode, 0), (c.to >> 1) ? 2 : 1) << "stored game";
    }
    EXPECT_EQ(Cursor(), gameoptions2::CursorOff) << "no cursor off television";
}

TEST_F(GameOptions2Test, OtherIntentsChangeNothing) {
    OpenScreen();
    // Near misses: an empty string, a bare word, the play intent with a digit added, and the form
    // of a cell with digits out of range. Starting from modes 1, with one bit set and one clear,
    // shows a change in either direction.
    for (const char* intent : {"", "Mosh", "ButtonPlay2", "3x3_Button"}) {
        SetModes(1);
        Signal(intent);
        EXPECT_EQ(Modes(), 1) << intent;
        EXPECT_FALSE(Screen().GoingToPlay) << intent;
    }
}

TEST_F(GameOptions2Test, ACellWritesTheViewBeforeTheGame) {
    OpenScreen();
    SetModes(0);
    std::vector<std::string> writes;
    // The listener records the modes as they are at the time of each notification. From 0 to 3 it
    // sees 1 and then 3, so listeners must cope with the state between the two writes.
    SETTINGS::ModeChanged.Listen("test", [&] {
        writes.push_back(SETTINGS::IsThirdPersonCameraMode() ? "third" : "basic");
        writes.back() += SETTINGS::IsZunnGameModeSkarvers() ? "+campaign" : "+arcade";
    });
    Signal("2x2_Button");
    // The listener holds a reference to the local vector, so it has to be removed before the test
    // returns.
    SETTINGS::ModeChanged.Forget("test");
    EXPECT_EQ(writes, (std::vector<std::string>{"third+arcade", "third+campaign"}));
}

TEST_F(GameOptions2Test, PlayLoadsTheGameHalfASecondLaterAndIgnoresEverythingAfter) {
    OpenScreen();
    SetModes(0);
    Signal("ButtonPlay");
    EXPECT_TRUE(Screen().GoingToPlay);
    // Had this intent been obeyed, the modes would be 3 and the campaign would start instead of
    // the arcade game.
    Signal("2x2_Button");
    EXPECT_EQ(Modes(), 0) << "intents after play are ignored";
    // The two runs bracket the delay: the first ends 0.1 s before it, the second 0.1 s after it,
    // which also leaves time for the start scene to load the game.
    RunSeconds(gameoptions2::PlayDelay - 0.1f);
    EXPECT_EQ(ActiveScene(), gameoptions2::s_SceneName);
    RunSeconds(0.2f);
    EXPECT_EQ(ActiveScene(), SceneNames::PlayingMicro) << "through initgame into the arcade game";
}

TEST_F(GameOptions2Test, TheCanvasKeepsSixHundredUnitsAlongTheShorterSide) {
    struct Case { int width, height; float match; glm::vec2 reference; };
    // A match of 1 ties the scale to the height and 0 to the width. At 1280x720 the long side is
    // 600 * 1280 / 720 = 1066.67, cut to 1066, and the scale is 720 / 600 = 1.2. A square screen
    // takes the portrait branch.
    const Case cases[] = {{1280, 720, 1.0f, {1066.0f, 600.0f}}, {720, 1280, 0.0f, {600.0f, 1066.0f}},
                          {800, 600, 1.0f, {800.0f, 600.0f}}, {600, 600, 0.0f, {600.0f, 600.0f}}};
    OpenScreen();
    auto* scaler = Find(gameoptions2::s_CanvasName)->GetComponent<engine::ui::CanvasScaler>();
    for (const Case& c : cases) {
        SetScreen(c.width, c.height);
        RunFrames(2);  // the orientation sensor sees the new size
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << c.width << "x" << c.height;
        EXPECT_EQ(scaler->referenceResolution, c.reference) << c.width << "x" << c.height;
        EXPECT_NEAR(scaler->scaleFactor(), static_cast<float>(std::min(c.width, c.height)) / 600.0f, 1e-3f);
    }
}

TEST_F(GameOptions2Test, TheTelevisionCursorMovesByTheGridRules) {
    // Directions: the arrows feed the pad's axes. A refused move leaves the cursor.
    struct Case { int modes; int from; KeyCode key; int to; };
    // The cells form two rows, 0 1 above 2 3, with PLAY as 4 below. Right adds 1 and Down adds 2
    // without wrapping. Up from PLAY returns to the lower row in the column of the current view:
    // modes 0 lead to 2, modes 1 and 3 to 3.
    const Case cases[] = {
        {0, 0, KeyCode::RightArrow, 1}, {0, 2, KeyCode::RightArrow, 3}, {0, 1, KeyCode::RightArrow, 1},
        {0, 3, KeyCode::RightArrow, 3}, {0, 4, KeyCode::RightArrow, 4}, {0, 1, KeyCode::LeftArrow, 0},
        {0, 3, KeyCode::LeftArrow, 2},  {0, 0, KeyCode::LeftArrow, 0},  {0, 2, KeyCode::LeftArrow, 2},
        {0, 0, KeyCode::DownArrow, 2},  {0, 1, KeyCode::DownArrow, 3},  {0, 2, KeyCode::DownArrow, 4},
        {0, 3, KeyCode::DownArrow, 4},  {0, 4, KeyCode::DownArrow, 4},  {0, 2, KeyCode::UpArrow, 0},
        {0, 3, KeyCode::UpArrow, 1},    {0, 0, KeyCode::UpArrow, 0},    {0, 1, KeyCode::UpArrow, 1},
        {0, 4, KeyCode::UpArrow, 2},    {1, 4, KeyCode::UpArrow, 3},    {3, 4, KeyCode::UpArrow, 3},
    };
    OpenScreen(true);
    for (const Case& c : cases) {
        SetModes(c.modes);
        // The cursor is placed after the modes, so a case starts from its own cell whatever the
        // mode change did to it.
        VPM::gameoptions2::CursorTV()->SetiValue(c.from);
        PressAndRun(c.key);
        EXPECT_EQ(Cursor(), c.to) << c.from << " " << engine::KeyCodeName(c.key) << " in modes " << c.modes;
    }
}

TEST_F(GameOptions2Test, TelevisionAcceptChoosesACellThenMovesToPlayThenPlays) {
    // Set before the screen opens, because the starting cursor is taken from the modes.
    SetModes(2);
    OpenScreen(true);
    EXPECT_EQ(Cursor(), 2) << "starts on the chosen cell";
    VPM::gameoptions2::CursorTV()->SetiValue(1);
    PressAndRun(KeyCode::Return);
    EXPECT_EQ(Modes(), 1) << "another cell: its modes";
    EXPECT_EQ(Cursor(), 1);
    PressAndRun(KeyCode::Return);
    EXPECT_EQ(Cursor(), gameoptions2::CursorPlay) << "the chosen cell: on to PLAY";
    EXPECT_FALSE(Screen().GoingToPlay);
    PressAndRun(KeyCode::Return);
    EXPECT_TRUE(Screen().GoingToPlay);
    PressAndRun(KeyCode::UpArrow);
    EXPECT_EQ(Cursor(), gameoptions2::CursorPlay) << "no moves once playing";
    RunSeconds(gameoptions2::PlayDelay + 0.1f);
    EXPECT_EQ(ActiveScene(), SceneNames::PlayingMicro);
    // The view chosen on the screen has to survive the scene change into play.
    EXPECT_TRUE(SETTINGS::IsThirdPersonCameraMode());
}

TEST_F(GameOptions2Test, OffTelevisionThePadCursorStaysOff) {
    OpenScreen(false);
    PressAndRun(KeyCode::DownArrow);
    PressAndRun(KeyCode::RightArrow);
    EXPECT_EQ(Cursor(), gameoptions2::CursorOff);
}

// From the main menu as a keyboard player: M opens the mode screen, the first arrow lands on the
// chosen mode, arrows move between the cells, Return chooses, and Return on PLAY starts the game.
TEST_F(GameOptions2Test, AKeyboardPlayerReachesEachModeFromTheMainMenu) {
    // The first arrow only puts the focus on the chosen mode, so mode 3 needs Down to land on 0,
    // Down to reach 2 and Right to reach 3.
    struct Case { std::vector<KeyCode> keys; int modes; };
    const Case cases[] = {
        {{KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::Return}, 0},           // lands on 0, stays, chooses it
        {{KeyCode::DownArrow, KeyCode::RightArrow, KeyCode::Return}, 1},
        {{KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::Return}, 2},
        {{KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::RightArrow, KeyCode::Return}, 3},
    };
    for (const Case& c : cases) {
        SetModes(0);
        LoadScene(SceneNames::Mainmenu);
        RunFrames(2);
        PressAndRun(KeyCode::M);
        // One more frame lets the newly loaded screen start before it receives keys.
        RunFrames(1);
        ASSERT_EQ(ActiveScene(), gameoptions2::s_SceneName);
        for (KeyCode key : c.keys) PressAndRun(key);
        EXPECT_EQ(Modes(), c.modes);
        EXPECT_EQ(engine::Prefs::GetInt(SETTINGS::s_ZunnViewMode, 0), (c.modes & 1) ? 2 : 1) << "stored view";
        EXPECT_EQ(engine::Prefs::GetInt(SETTINGS::s_ZunnGameMode, 0), (c.modes >> 1) ? 2 : 1) << "stored game";
    }
    // PLAY is below the campaign row.
    PressAndRun(KeyCode::DownArrow);
    // These keys carry on from the last case, whose mode screen is still open.
    PressAndRun(KeyCode::Return);
    EXPECT_TRUE(Screen().GoingToPlay);
}

TEST_F(GameOptions2Test, TheKeyboardFocusAndTheChosenModeMoveTogetherAndReturnGoesOnToPlay) {
    SetModes(1);
    OpenScreen();
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    struct Step { KeyCode key; int modes; const char* focus; };
    // Here moving the focus also chooses the card, whereas on a television the accept key chooses.
    // Button names give view, then game: "2x1" is modes 1 and "1x2" is modes 2.
    const Step steps[] = {
        {KeyCode::DownArrow, 1, "2x1_Button"},  // the first press lands on the chosen mode
        {KeyCode::DownArrow, 3, "2x2_Button"},  // a card below: chosen with the focus
        {KeyCode::LeftArrow, 2, "1x2_Button"},
        {KeyCode::Return, 2, "ButtonPlay"},     // Return on the chosen card: on to PLAY
    };
    for (const Step& s : steps) {
        PressAndRun(s.key);
        ASSERT_NE(events->currentSelectedGameObject(), nullptr);
        EXPECT_EQ(events->currentSelectedGameObject()->name(), s.focus);
        EXPECT_EQ(Modes(), s.modes) << s.focus;
        EXPECT_EQ(VPM::gameoptions2::SelectFrom4()->iValue(), s.modes) << "the chosen card is the focused one";
        EXPECT_FALSE(Screen().GoingToPlay);
    }
    PressAndRun(KeyCode::Return);
    EXPECT_TRUE(Screen().GoingToPlay) << "Return on PLAY starts the chosen mode";
    RunSeconds(gameoptions2::PlayDelay + 0.1f);
    EXPECT_EQ(Modes(), 2);
    // Modes 2 start the campaign, so the test asks only that the mode screen was left, not which
    // scene follows.
    EXPECT_NE(ActiveScene(), gameoptions2::s_SceneName);
}

TEST_F(GameOptions2Test, WithTheCampaignOffTheModeKeyOpensTheViewScreen) {
    // Cleared before the main menu loads, so the M key is handled with the campaign already off.
    ProductConfiguration::EnableSkarvers = false;
    if (!engine::SceneManager::IsRegistered(SceneNames::Gameoptions))
        engine::SceneManager::Register(SceneNames::Gameoptions, [] {});
    LoadScene(SceneNames::Mainmenu);
    RunFrames(2);
    PressAndRun(KeyCode::M);
    RunFrames(1);
    EXPECT_EQ(ActiveScene(), SceneNames::Gameoptions);
}

}  // namespace
