/*
 * Drives the high score scene frame by frame with scripted keys, touches and mouse, and checks its
 * list, erase strip, statistics gesture and replay buttons. The tests record scores or end a game,
 * open the scene, then inspect the screen component and static state such as the global best.
 * Durations become frame counts at 60 frames a second, so expectations can sit just before and
 * just after a limit. A derived fixture adds a replay recorder and notes what the screen asks to
 * have played.
 */
#include "tests/highscores/ScoreScreenFixture.h"

#include "presentation/HUDForZunn.h"
#include "presentation/MR.h"
#include "presentation/OurStyles.h"
#include "engine/gui/Gui.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"

#include "game/Autopilot.h"
#include "online/OnlineServices.h"
#include "replay/DailyChallenge.h"
#include "replay/DailyTable.h"
#include "replay/ReplayHooks.h"
#include "settings/configure.h"
#include "replay/ReplayRecorder.h"

#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"

#include <optional>

namespace {

using engine::KeyCode;

constexpr glm::vec2 kInEraseStrip{10.0f, 360.0f};  // engine pixels: left edge, mid height
constexpr int kFramesPerSecond = 60;
const char* const kAcceptSound = "chirp1_minus15db";

class HighScoreScreenTest : public ScoreScreenTest {
protected:
    // Looks the component up afresh on each call, so no pointer is kept across a scene load;
    // outside the scene it may be null, which ShownDay allows for.
    static highscores* Screen() { return engine::FindComponent<highscores>(); }
    void OpenScreen() {
        LoadScene(highscores::s_SceneName);
        RunFrames(1);  // started
    }
    // Leaves the view it was given selected. A test that fills both tables therefore records the
    // mode it wants shown last, and the newest score is also the one that gets marked.
    static void RecordScores(ZunnViewMode view, const std::vector<int>& scores) {
        SETTINGS::SetzunnViewMode(view);
        for (int s : scores) HighScoreLocal::RecordThisScore(s);
    }
    // The left mouse button held at an engine-pixel place for `frames` frames, then released.
    void HoldMouse(glm::vec2 place, int frames) {
        // The hold covers from to from + frames - 1 inclusive, which is exactly the number asked
        // for; the one extra frame run lets the screen see the release.
        const long from = NextFrame();
        input_.SetMouse(from, place);
        input_.Hold(from, from + frames - 1, KeyCode::Mouse0);
        RunFrames(frames + 1);
    }
    // The table the screen shows: the mode's (null) or a daily challenge's scores.
    static const std::vector<int>* ShownDay() { return Screen() ? Screen()->ShownDay() : nullptr; }
    // The rows of the list marked as the last game's entry.
    static std::vector<size_t> MarkedRows() {
        std::vector<size_t> rows;
        const std::vector<highscores::ScoreLine> lines = highscores::ScoreLines(ShownDay());
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].newEntry) rows.push_back(i);
        return rows;
    }
    static std::vector<std::string> LineTexts() {
        std::vector<std::string> texts;
        for (const highscores::ScoreLine& line : highscores::ScoreLines(ShownDay())) texts.push_back(line.text);
        return texts;
    }
};

// ---- arrival ----

TEST_F(HighScoreScreenTest, AGameOverOpensTheScreenWhichSpeaksTheGameOverLineOnce) {
    StartGame();
    STATE::score = 12345;
    STATE::GameOver();
    RunFrames(2);
    ASSERT_EQ(ActiveScene(), highscores::s_SceneName);
    EXPECT_FALSE(STATE::PlayGameOverAudioInHighscores) << "consumed";
    EXPECT_TRUE(AnySoundOf(AUDIO::GameOverLines(), AUDIO::VocoderPrefix));
    EXPECT_EQ(LineTexts().front(), "12,345");

    // Coming back from the main menu: no game-over line this time.
    AUDIO::Purge();
    OpenScreen();
    EXPECT_FALSE(AnySoundOf(AUDIO::GameOverLines(), AUDIO::VocoderPrefix));
}

TEST_F(HighScoreScreenTest, EscapeOrReturnLeadsToTheMainMenu) {
    for (KeyCode key : {KeyCode::Escape, KeyCode::Return}) {
        OpenScreen();
        Press(key);
        RunFrames(1);
        EXPECT_EQ(ActiveScene(), mainmenu::s_Mainmenu_PRIVATE) << engine::KeyCodeName(key);
    }
}

// ---- the score list ----

TEST_F(HighScoreScreenTest, WithNoScoresEveryLineIsADashAndThereIsNoEraseControl) {
    OpenScreen();
    for (const std::string& text : LineTexts()) EXPECT_EQ(text, highscores::s_NoScore);
    // 310 frames, ten more than an erase needs, so the absence of progress is not a matter of
    // holding too briefly.
    HoldTouches({kInEraseStrip}, highscores::EraseMaxTime * kFramesPerSecond + 10);
    EXPECT_TRUE(Screen()->EraseStatus.empty()) << "no strip is drawn without a caption";
    EXPECT_FLOAT_EQ(Screen()->EraseProgress, 0.0f);
}

TEST_F(HighScoreScreenTest, TheListFillsTheScreenDownToThePlayRowWithTheGlobalBestOnItsLastLine) {
    struct Case { int width, height; size_t lines; };
    const Case cases[] = {{1280, 720, 12}, {720, 720, 10}, {720, 1280, 12}};
    std::vector<int> scores;
    // Fifteen scores, 1000 to 15000, outnumber the lines in each case, so no dash can appear in
    // the list.
    for (int i = 1; i <= 15; ++i) scores.push_back(i * 1000);
    RecordScores(ZunnViewMode::BASIC, scores);
    highscores::ghse = GlobalHighScoreEntry("x", 99999, 0.0f, 0, "");
    for (const Case& c : cases) {
        SetScreen(c.width, c.height);
        const std::vector<highscores::ScoreLine> lines = highscores::ScoreLines();
        ASSERT_EQ(lines.size(), c.lines) << c.width << "x" << c.height;
        // Together these two say the list is filled and no more: the line before the last ends
        // above the play row, the last one reaches it.
        EXPECT_LT(lines[lines.size() - 2].rect.yMax(), MR::mr8(-2).y);
        EXPECT_GE(lines.back().rect.yMax(), MR::mr8(-2).y);
        EXPECT_EQ(lines.front().text, "15,000");
        // With twelve lines the global best is last and the eleventh shows the local score (16 -
        // 11) * 1000 = 5,000. With ten lines the ninth shows (16 - 9) * 1000 = 7,000.
        EXPECT_EQ(lines[lines.size() - 2].text, HUDForZunn::FormatScore(static_cast<int>(16 - (c.lines - 1)) * 1000));
        EXPECT_TRUE(lines.back().globalBest);
        EXPECT_EQ(lines.back().text, "99,999") << "in place of the local score of that rank";
    }
}

TEST_F(HighScoreScreenTest, TheModeButtonAtTheRightSwitchesTheViewAndItsTable) {
    RecordScores(ZunnViewMode::THIRD, {3000});
    RecordScores(ZunnViewMode::BASIC, {1000});
    OpenScreen();
    const engine::Rect anchor = highscores::BR1(highscores::ModeButtonLine);
    const float side = anchor.height;
    // The button's place spelled out: a square as high as the anchor line, directly above it, its
    // right side a quarter of that size from the screen's edge.
    Click({MR::ScreenWidth() - 1.25f * side, anchor.y - side, side, side});
    EXPECT_EQ(SETTINGS::zunnViewMode(), ZunnViewMode::THIRD);
    EXPECT_EQ(LineTexts().front(), "3,000");
    EXPECT_EQ(ActiveScene(), highscores::s_SceneName);
}

// ---- the global best ----

TEST_F(HighScoreScreenTest, ABeatenGlobalBestIsReportedOnceAndShownUntilTheServiceKnowsBetter) {
    RecordScores(ZunnViewMode::BASIC, {60000});
    // The lookup captures this by reference, so assigning to it later changes what the service
    // answers from the next frame on. For now it holds 50000, less than the local 60000.
    std::optional<GlobalHighScoreEntry> service = GlobalHighScoreEntry(HighScoreLocal::PrefixToUse(), 50000, 0.0f, 0, "");
    int lookups = 0;
    highscores::SetGlobalBestLookup([&](const GlobalHighScoreEntry& query) {
        ++lookups;
        EXPECT_EQ(query.ModeID, HighScoreLocal::PrefixToUse());
        return service;
    });
    OnlineServices::DevelopmentRun = true;  // offline, a development run logs each report
    testing::internal::CaptureStderr();
    OpenScreen();
    RunFrames(30);
    const std::string log = testing::internal::GetCapturedStderr();
    OnlineServices::DevelopmentRun = false;
    EXPECT_GT(lookups, 30);
    size_t reports = 0;
    const std::string mark = GlobalHighScoreEntry::s_Comment_RetroactivelyReported;
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) ++reports;
    EXPECT_EQ(reports, 1u) << log;
    ASSERT_TRUE(highscores::DidBackReport);
    ASSERT_TRUE(highscores::ghse);
    EXPECT_EQ(highscores::ghse->Score, 60000);
    EXPECT_EQ(highscores::ghse->Comment, GlobalHighScoreEntry::s_Comment_RetroactivelyReported);
    EXPECT_EQ(highscores::ghse->GetWireRepresentation(), "Score:60000 | Comment:RetroactivelyReported");
    EXPECT_EQ(highscores::ScoreLines().back().text, "60,000");

    // An empty answer must not wipe the reported 60000; an answer of 70000, higher than it, then
    // takes its place.
    service.reset();  // refetching
    RunFrames(1);
    EXPECT_EQ(highscores::ghse->Score, 60000);
    service = GlobalHighScoreEntry(HighScoreLocal::PrefixToUse(), 70000, 0.0f, 0, "");
    RunFrames(1);
    EXPECT_EQ(highscores::ghse->Score, 70000) << "the service's answer replaces the report";
}

TEST_F(HighScoreScreenTest, WithoutAServiceAddressThereIsNoGlobalBest) {
    // No lookup is installed here, so even a local best of 60000 is neither reported nor shown as
    // the global one.
    RecordScores(ZunnViewMode::BASIC, {60000});
    OpenScreen();
    RunFrames(5);
    EXPECT_FALSE(highscores::ghse);
    EXPECT_FALSE(highscores::DidBackReport);
    EXPECT_FALSE(highscores::ScoreLines().back().globalBest);
}

// ---- the last game's entry ----

TEST_F(HighScoreScreenTest, AfterAGameOverTheNewEntrysRowIsMarkedAndItsRankNamed) {
    RecordScores(ZunnViewMode::BASIC, {9000, 7000, 3000});
    StartGame();
    // 5000 falls between 7000 and 3000: rank 2 counted from zero, hence row 2 and the text NEW #3.
    STATE::score = 5000;
    STATE::GameOver();
    RunFrames(2);
    ASSERT_EQ(ActiveScene(), highscores::s_SceneName);
    EXPECT_EQ(MarkedRows(), (std::vector<size_t>{2})) << "third best";
    EXPECT_EQ(LineTexts()[2], "5,000");
    EXPECT_EQ(highscores::RankText(HighScoreLocal::NewEntryRank()), "NEW #3");

    // Back from the main menu the same game is still the last one.
    OpenScreen();
    EXPECT_EQ(MarkedRows(), (std::vector<size_t>{2}));

    // A row the global best takes over shows no mark (the rank is then shown at the top).
    highscores::ghse = GlobalHighScoreEntry("x", 99999, 0.0f, 0, "");
    HighScoreLocal::ClearAll();
    // Fills the rows above the last with 100s, so that the 50 gets the last row's rank: with 12
    // lines, eleven 100s and then rank 11. Empty places are listed as dashes, which is why the
    // list's length can be asked for right after ClearAll.
    RecordScores(ZunnViewMode::BASIC, std::vector<int>(highscores::ScoreLines().size() - 1, 100));
    HighScoreLocal::RecordThisScore(50);
    ASSERT_EQ(static_cast<size_t>(HighScoreLocal::NewEntryRank()), highscores::ScoreLines().size() - 1);
    EXPECT_TRUE(MarkedRows().empty());
}

// The rank note stays clear of the GAME MODE button on every screen shape: a phone held upright puts
// the button's column right beside the best score, and the note then goes left of the score.
TEST_F(HighScoreScreenTest, TheRankNoteNeverRunsUnderTheModeButton) {
    struct Size { int width, height; bool besideTheScore; };
    for (const Size& size : {Size{1920, 1080, true}, Size{1280, 720, true}, Size{1170, 2532, false},
                             Size{390, 844, false}, Size{2532, 1170, true}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // The cast to a reference throws if another kind of platform is installed, which ends the
        // test instead of letting it run at an unchanged size.
        dynamic_cast<engine::HeadlessPlatform&>(engine::Platform::Get()).SetScreenSize(size.width, size.height);
        OurStyles::Reset();  // sizes follow the screen
        HighScoreLocal::ClearAll();
        RecordScores(ZunnViewMode::BASIC, {240});
        OpenScreen();
        const std::vector<highscores::ScoreLine> lines = highscores::ScoreLines();
        ASSERT_EQ(MarkedRows(), (std::vector<size_t>{0}));
        const std::string  text   = highscores::RankText(HighScoreLocal::NewEntryRank());
        const engine::Rect note   = highscores::RankNoteRect(lines[0], text);
        const engine::Rect button = highscores::ModeButtonRect();
        const float        width  = engine::Gui::CalcSize(text, OurStyles::LABELLJ(highscores::RankFontSize)).x;
        // Two rectangles are apart when they are separated along at least one axis; touching edges
        // count as apart.
        const bool apart = note.x + width <= button.x || note.x >= button.xMax() ||
                           note.yMax() <= button.y || note.y >= button.yMax();
        EXPECT_TRUE(apart) << "note at x " << note.x << ", button from x " << button.x;
        EXPECT_GE(note.x, 0.0f) << "on screen";
        EXPECT_EQ(note.x > lines[0].rect.xMax(), size.besideTheScore);
    }
}

TEST_F(HighScoreScreenTest, NoRowIsMarkedWithoutAnEntryOrAfterTheModeSwitch) {
    RecordScores(ZunnViewMode::BASIC, {9000});
    HighScoreLocal::RecordThisScore(0);
    OpenScreen();
    EXPECT_TRUE(MarkedRows().empty()) << "a game without score";

    HighScoreLocal::RecordThisScore(4000);
    // 4000 comes second to 9000, so row 1 is marked before the switch, and the empty list of rows
    // afterwards is due to the switch.
    ASSERT_EQ(MarkedRows(), (std::vector<size_t>{1}));
    const engine::Rect anchor = highscores::BR1(highscores::ModeButtonLine);
    const float side = anchor.height;
    Click({MR::ScreenWidth() - 1.25f * side, anchor.y - side, side, side});
    EXPECT_TRUE(MarkedRows().empty()) << "the other table has no entry of that game";
}

TEST_F(HighScoreScreenTest, RankTextsCountFromOne) {
    struct Case { int rank; const char* text; };
    for (const Case& c : {Case{0, "NEW #1"}, Case{2, "NEW #3"}, Case{99, "NEW #100"}})
        EXPECT_EQ(highscores::RankText(c.rank), c.text);
}

// The mark pulses towards white while the screen is fresh and holds the last-score green afterwards.
TEST_F(HighScoreScreenTest, TheMarkPulsesForItsFirstSecondsThenHolds) {
    const glm::vec4 steady = highscores::NewEntryColor(highscores::NewEntryPulseTime);
    EXPECT_EQ(steady, glm::vec4(0.6f, 1.0f, 0.6f, 1.0f));
    struct Case { float at; bool pulsing; };
    // The early pulsing samples sit at or near whole thirds of a second, where the colour is away
    // from the steady one; the dip at a sixth is checked separately below. The pulse time itself
    // already counts as steady.
    const Case cases[] = {{0.0f, true}, {0.34f, true}, {1.0f, true}, {1.67f, true},
                          {highscores::NewEntryPulseTime, false}, {10.0f, false}};
    for (const Case& c : cases) EXPECT_EQ(highscores::NewEntryColor(c.at) != steady, c.pulsing) << c.at;
    EXPECT_EQ(highscores::NewEntryColor(0.0f), glm::vec4(1.0f)) << "it opens with a flash";
    // Between flashes it dips back to the steady colour: a pulse, not a slow fade.
    EXPECT_LT(glm::length(highscores::NewEntryColor(1.0f / 6.0f) - steady), 1.0e-4f);

    // The screen's clock runs in real time from its opening, whatever the game clock does.
    engine::Time::SetTimeScale(0.0f);
    OpenScreen();
    // OpenScreen has run one frame, and 59 more make 60, one second. The time scale is 0
    // meanwhile, so a clock fed by game time would still stand at 0.
    RunFrames(kFramesPerSecond - 1);
    EXPECT_NEAR(Screen()->shownFor, 1.0f, 0.02f);
    engine::Time::SetTimeScale(1.0f);
}

// ---- erasing ----

TEST_F(HighScoreScreenTest, HoldingTheEraseStripFiveSecondsErasesTheCurrentModesTableOnly) {
    RecordScores(ZunnViewMode::THIRD, {7000});
    RecordScores(ZunnViewMode::BASIC, {5000, 8000});
    STATE::score = 8000;
    OpenScreen();
    EXPECT_EQ(Screen()->EraseStatus, highscores::s_EraseHint);

    // 294 frames, six short of the 300 an erase takes; the progress must fall back to 0 on release
    // and not carry over into the next hold.
    HoldTouches({kInEraseStrip}, static_cast<int>(4.9f * kFramesPerSecond));
    EXPECT_EQ(HighScoreLocal::GetScore(0), 8000) << "released at 4.9 s";
    EXPECT_FLOAT_EQ(Screen()->EraseProgress, 0.0f);
    EXPECT_EQ(Screen()->EraseStatus, highscores::s_EraseHint);
    EXPECT_FALSE(SoundWasAskedFor(kAcceptSound));

    // Halfway through a hold the strip says so.
    const long from = NextFrame();
    const int frames = static_cast<int>(highscores::EraseMaxTime * kFramesPerSecond);
    // Scripted ahead for all 300 frames instead of through HoldTouches, so the test can stop
    // within one hold: after 150 frames (2.5 s), 299 and 300.
    for (int f = 0; f < frames; ++f) input_.AddTouch(from + f, {0, engine::TouchPhase::Stationary, kInEraseStrip});
    RunFrames(frames / 2);
    EXPECT_EQ(Screen()->EraseStatus, highscores::s_Erasing);
    EXPECT_GT(Screen()->EraseProgress, 2.0f);
    EXPECT_EQ(HighScoreLocal::GetScore(0), 8000);
    RunFrames(frames - frames / 2 - 1);
    EXPECT_EQ(HighScoreLocal::GetScore(0), 8000) << "one frame short of 5 s";
    RunFrames(1);

    EXPECT_EQ(HighScoreLocal::GetScore(0), 0);
    EXPECT_EQ(HighScoreLocal::GetScore(1), 0);
    EXPECT_EQ(STATE::score, 0);
    EXPECT_EQ(engine::Prefs::GetInt(STATE::s_LastArcadeScore(), -1), 0) << "the zeroed last score is stored";
    EXPECT_TRUE(SoundWasAskedFor(kAcceptSound));
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    EXPECT_EQ(HighScoreLocal::GetScore(0), 7000) << "the other mode keeps its table";
}

TEST_F(HighScoreScreenTest, ATouchRightOfTheStripErasesNothing) {
    RecordScores(ZunnViewMode::BASIC, {5000});
    OpenScreen();
    const float stripRight = highscores::EraseStripFraction * MR::W();
    // One pixel past the right edge, held for 310 frames: long enough to erase had it been inside
    // the strip.
    HoldTouches({{stripRight + 1.0f, 360.0f}}, static_cast<int>(highscores::EraseMaxTime * kFramesPerSecond) + 10);
    EXPECT_EQ(HighScoreLocal::GetScore(0), 5000);
}

// On a desktop a held mouse button is the player's only pointer: it works the strip as a finger does.
TEST_F(HighScoreScreenTest, AMouseHoldOnTheStripErasesAsATouchHoldDoes) {
    const float stripRight = highscores::EraseStripFraction * MR::W();
    const int fiveSeconds = static_cast<int>(highscores::EraseMaxTime * kFramesPerSecond);
    struct Case { bool mouse; glm::vec2 at; int frames; bool erased; };
    // Frame counts on both sides of the limit, 294 and 301, for each pointer; the last case holds
    // the mouse for 310 frames just outside the strip.
    const Case cases[] = {
        {false, kInEraseStrip, fiveSeconds - 6, false}, {true, kInEraseStrip, fiveSeconds - 6, false},
        {false, kInEraseStrip, fiveSeconds + 1, true},  {true, kInEraseStrip, fiveSeconds + 1, true},
        {true, {stripRight + 1.0f, 360.0f}, fiveSeconds + 10, false},
    };
    for (const Case& c : cases) {
        // Recorded anew because an earlier case may have erased the table; where it did not,
        // another 5000 joins the first and the best stays 5000.
        RecordScores(ZunnViewMode::BASIC, {5000});
        STATE::score = 5000;
        OpenScreen();
        if (c.mouse) HoldMouse(c.at, c.frames);
        else HoldTouches({c.at}, c.frames);
        EXPECT_EQ(HighScoreLocal::GetScore(0), c.erased ? 0 : 5000) << (c.mouse ? "mouse " : "touch ") << c.frames;
        EXPECT_EQ(STATE::score, c.erased ? 0 : 5000);
        EXPECT_FLOAT_EQ(Screen()->EraseProgress, 0.0f) << "released: the hold starts over";
    }
}

// ---- the statistics gesture ----

TEST_F(HighScoreScreenTest, ThreeFingersHeldThreeSecondsOpenStatistics) {
    const std::vector<glm::vec2> three{{400, 300}, {500, 300}, {600, 300}};
    const std::vector<glm::vec2> four{{400, 300}, {500, 300}, {600, 300}, {700, 300}};
    const int threeSeconds = static_cast<int>(highscores::TripleTouchRequired * kFramesPerSecond);
    OpenScreen();
    // 179 frames. Lifting resets the time, so this hold does not count towards the later ones.
    HoldTouches(three, threeSeconds - 1);
    EXPECT_EQ(ActiveScene(), highscores::s_SceneName) << "lifted just before 3 s";
    EXPECT_FLOAT_EQ(Screen()->tripleTouchTime, 0.0f);
    HoldTouches(four, threeSeconds + 10);
    EXPECT_EQ(ActiveScene(), highscores::s_SceneName) << "four fingers are not three";

    bool leftToTheOldPlace = false;
    // Plays the part of a delegate left by an earlier visit; opening statistics by the gesture has
    // to replace it, or going back would run this one.
    statistics::SetReturnDelegate([&] { leftToTheOldPlace = true; });
    HoldTouches(three, threeSeconds);
    EXPECT_EQ(ActiveScene(), mainmenu::s_Statistics);
    statistics::returnDelegate()();
    RunFrames(1);
    EXPECT_FALSE(leftToTheOldPlace);
    EXPECT_EQ(ActiveScene(), mainmenu::s_Mainmenu_PRIVATE) << "statistics leads back to the main menu";
}

// ---- the autopilot between games ----

TEST_F(HighScoreScreenTest, TheAutopilotPressesItsWayFromTheScoresToTheMainMenuAndOnToPlay) {
    std::vector<std::pair<std::string, KeyCode>> presses;
    // Notes the scene each key was pressed in and feeds the key to the input, so that the game
    // reacts and the autopilot meets the next scene.
    Autopilot::SetKeyPresser([&](KeyCode key) {
        presses.emplace_back(ActiveScene(), key);
        input_.Press(NextFrame() + 1, key);  // called within the frame NextFrame() names
    });
    Autopilot::Create();
    StartGame();
    STATE::score = 2500;
    STATE::GameOver();
    RunFrames(2);
    ASSERT_EQ(ActiveScene(), highscores::s_SceneName);
    RunSeconds(Autopilot::kMenuPressDelay * 0.5f);
    EXPECT_TRUE(presses.empty()) << "it waits a moment first";
    const int toMenu = FramesUntil([] { return ActiveScene() == mainmenu::s_Mainmenu_PRIVATE; }, 2 * kFramesPerSecond);
    ASSERT_GT(toMenu, 0);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].first, highscores::s_SceneName);
    EXPECT_EQ(presses[0].second, KeyCode::Return);

    RunSeconds(Autopilot::kMenuPressDelay + 0.1f);
    ASSERT_GE(presses.size(), 2u);
    EXPECT_EQ(presses[1].first, mainmenu::s_Mainmenu_PRIVATE);
    EXPECT_EQ(presses[1].second, KeyCode::Return) << "the main menu's key to play";
    RunFrames(3);
    EXPECT_EQ(ActiveScene(), "playing_micro") << "a new game";
    // Counts the entries into the s_Initgame scene over the whole scene history; comparing two
    // counts reveals a restart even if the active scene is the same afterwards.
    const auto starts = [] {
        const std::vector<std::string>& h = engine::SceneManager::History();
        return std::count(h.begin(), h.end(), std::string(mainmenu::s_Initgame));
    };
    const auto startsBefore = starts();
    // Waits as long as the autopilot takes to open a game by itself, the fallback tested below,
    // which must not fire once its key presses have led to play.
    RunSeconds(Autopilot::kRestartDelay);
    EXPECT_EQ(starts(), startsBefore) << "the game it pressed its way into is not restarted";
}

TEST_F(HighScoreScreenTest, WithoutAKeyPresserTheAutopilotOpensTheNextGameItself) {
    Autopilot::Create();
    StartGame();
    STATE::GameOver();
    RunFrames(2);
    ASSERT_EQ(ActiveScene(), highscores::s_SceneName);
    // One second beyond the restart delay bounds the wait. The lower bound further down allows
    // five frames of slack, as two frames have already run since the game over when counting
    // begins.
    const int limit = static_cast<int>((Autopilot::kRestartDelay + 1.0f) * kFramesPerSecond);
    const int frames = FramesUntil([] { return ActiveScene() == "playing_micro"; }, limit);
    EXPECT_GT(frames, static_cast<int>(Autopilot::kRestartDelay * kFramesPerSecond) - 5);
}

// ---- watching kept games ----

// The screen over a run that keeps its games (the app's recorder) and can show them: what it asks
// to be shown is noted instead.
class WatchButtonTest : public HighScoreScreenTest {
protected:
    void SetUp() override {
        HighScoreScreenTest::SetUp();
        replay::ReplayRecorder& recorder = replay::StartRunRecorder(dataDir_.path() + "/replays");
        engine::Engine::Current()->AddStage(&recorder);
        // Takes the viewer's place: no replay is opened, so the scene stays put and several
        // requests can be made in a row.
        ReplayHooks::Watch = [this](const std::string& file, bool anyInputEnds) {
            asked.push_back(file);
            endsOnAnyInput.push_back(anyInputEnds);
        };
    }
    // A game of the current mode scoring `score`, ended and kept; returns its file.
    std::string PlayGame(int score) {
        StartGame();
        STATE::score = score;
        STATE::GameOver();
        RunFrames(2);
        EXPECT_EQ(ActiveScene(), highscores::s_SceneName);
        return replay::RunRecorder()->lastPath();
    }
    // Names the file of the best arcade game in the basic view; it does not follow a change of
    // mode.
    std::string Best() const { return dataDir_.path() + "/replays/best-arcade-basic.skrv"; }
    // Grows in step with endsOnAnyInput: the same index in both describes one request.
    std::vector<std::string> asked;
    std::vector<bool> endsOnAnyInput;
};

TEST_F(WatchButtonTest, TheBestKeptGameOfTheModeIsOfferedAndANewEntryBelowItToo) {
    OpenScreen();
    EXPECT_TRUE(Screen()->watchBest.empty()) << "nothing kept yet";
    Press(KeyCode::W);
    EXPECT_TRUE(asked.empty());

    // The first game is the best: one button, which shows it.
    const std::string first = PlayGame(9000);
    ASSERT_FALSE(first.empty());
    RunFrames(1);
    EXPECT_EQ(Screen()->watchBest, first);
    EXPECT_TRUE(Screen()->watchNew.empty());

    // A lesser game: the best and the new entry, each by its key and its button.
    const std::string second = PlayGame(4000);
    RunFrames(1);
    EXPECT_EQ(Screen()->watchBest, Best());
    EXPECT_EQ(Screen()->watchNew, second);
    Press(KeyCode::N);
    RunFrames(1);
    Press(KeyCode::W);
    RunFrames(1);
    // Button 1 belongs to the new entry and button 0 to the best game, the same order as N and W
    // above, so the expected list repeats itself.
    Click(highscores::WatchButtonRect(1));
    Click(highscores::WatchButtonRect(0));
    EXPECT_EQ(asked, (std::vector<std::string>{second, Best(), second, Best()}));
    // Keys end it with the viewer's Escape; a touch device's button with a tap, having no key.
    const configure& device = configure::Instance();
    const bool touch = !device.PC && !device.TV;
    EXPECT_EQ(endsOnAnyInput, (std::vector<bool>{false, false, touch, touch}));
    EXPECT_EQ(ActiveScene(), highscores::s_SceneName) << "the screen stays for the return";

    // The other view's table keeps no game: no button.
    Click(highscores::ModeButtonRect());
    RunFrames(1);
    EXPECT_TRUE(Screen()->watchBest.empty());
    EXPECT_TRUE(Screen()->watchNew.empty());
}

TEST_F(WatchButtonTest, NothingIsOfferedWhereTheRunCannotShowAReplay) {
    PlayGame(9000);
    // The game just played is kept, so both offers vanish only because there is nothing to show it
    // with, and within a frame.
    ReplayHooks::Watch = nullptr;
    RunFrames(1);
    EXPECT_TRUE(Screen()->watchBest.empty());
    EXPECT_TRUE(Screen()->watchNew.empty());
}

TEST_F(WatchButtonTest, AfterADailyChallengeTheDaysOwnTableIsShownUntilTheModeButton) {
    // Read once, so the table, the recorder and the expectations use the same day number.
    const int day = replay::TodayUtc();
    RecordScores(ZunnViewMode::BASIC, {50000});
    replay::DailyTable::Record(day, 8000);
    replay::DailyTable::Record(day - 1, 99000);  // another day's
    // Must be set before the game starts: it makes the next recorded game count for that day.
    replay::RunRecorder()->SetNextDaily(day);
    const std::string daily = PlayGame(3000);
    RunFrames(1);
    ASSERT_EQ(Screen()->dailyDay, day);
    const std::vector<std::string> texts = LineTexts();
    ASSERT_GE(texts.size(), 3u);
    // The day has 8000 and the new 3000, then a dash. Neither the mode's 50000 nor the 99000 of
    // the day before may appear; the size check above keeps begin() + 3 within the list.
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3), (std::vector<std::string>{"8,000", "3,000", "-"}));
    EXPECT_EQ(MarkedRows(), (std::vector<size_t>{1}));
    EXPECT_EQ(highscores::RankText(highscores::NewRank(Screen()->ShownDay())), "NEW #2");
    EXPECT_EQ(Screen()->watchNew, daily) << "the day's game just played";

    // While a day's table is shown the button only leaves it: dailyDay goes to -1, for no day, and
    // the view is not switched as it otherwise would be.
    Click(highscores::ModeButtonRect());
    RunFrames(1);
    EXPECT_EQ(Screen()->dailyDay, -1);
    EXPECT_EQ(LineTexts()[0], "50,000") << "the mode's table, the mode unchanged";
    EXPECT_EQ(SETTINGS::zunnViewMode(), ZunnViewMode::BASIC);
}

}  // namespace

