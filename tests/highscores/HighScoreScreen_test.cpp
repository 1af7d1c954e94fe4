#include "tests/highscores/ScoreScreenFixture.h"

#include "presentation/HUDForZunn.h"
#include "presentation/MR.h"

#include "game/Autopilot.h"
#include "online/OnlineServices.h"

#include "engine/prefs/Prefs.h"

#include <optional>

namespace {

using engine::KeyCode;

constexpr glm::vec2 kInEraseStrip{10.0f, 360.0f};  // engine pixels: left edge, mid height
constexpr int kFramesPerSecond = 60;
const char* const kAcceptSound = "chirp1_minus15db";

class HighScoreScreenTest : public ScoreScreenTest {
protected:
    static highscores* Screen() { return engine::FindComponent<highscores>(); }
    void OpenScreen() {
        LoadScene(highscores::s_SceneName);
        RunFrames(1);  // started
    }
    static void RecordScores(ZunnViewMode view, const std::vector<int>& scores) {
        SETTINGS::SetzunnViewMode(view);
        for (int s : scores) HighScoreLocal::RecordThisScore(s);
    }
    static std::vector<std::string> LineTexts() {
        std::vector<std::string> texts;
        for (const highscores::ScoreLine& line : highscores::ScoreLines()) texts.push_back(line.text);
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
    AUDIO::ResetForTests();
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
    HoldTouches({kInEraseStrip}, highscores::EraseMaxTime * kFramesPerSecond + 10);
    EXPECT_TRUE(Screen()->EraseStatus.empty()) << "no strip is drawn without a caption";
    EXPECT_FLOAT_EQ(Screen()->EraseProgress, 0.0f);
}

TEST_F(HighScoreScreenTest, TheListFillsTheScreenDownToThePlayRowWithTheGlobalBestOnItsLastLine) {
    struct Case { int width, height; size_t lines; };
    const Case cases[] = {{1280, 720, 12}, {720, 720, 10}, {720, 1280, 12}};
    std::vector<int> scores;
    for (int i = 1; i <= 15; ++i) scores.push_back(i * 1000);
    RecordScores(ZunnViewMode::BASIC, scores);
    highscores::ghse = GlobalHighScoreEntry("x", 99999, 0.0f, 0, "");
    for (const Case& c : cases) {
        SetScreen(c.width, c.height);
        const std::vector<highscores::ScoreLine> lines = highscores::ScoreLines();
        ASSERT_EQ(lines.size(), c.lines) << c.width << "x" << c.height;
        EXPECT_LT(lines[lines.size() - 2].rect.yMax(), MR::mr8(-2).y);
        EXPECT_GE(lines.back().rect.yMax(), MR::mr8(-2).y);
        EXPECT_EQ(lines.front().text, "15,000");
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
    Click({MR::ScreenWidth() - 1.25f * side, anchor.y - side, side, side});
    EXPECT_EQ(SETTINGS::zunnViewMode(), ZunnViewMode::THIRD);
    EXPECT_EQ(LineTexts().front(), "3,000");
    EXPECT_EQ(ActiveScene(), highscores::s_SceneName);
}

// ---- the global best ----

TEST_F(HighScoreScreenTest, ABeatenGlobalBestIsReportedOnceAndShownUntilTheServiceKnowsBetter) {
    RecordScores(ZunnViewMode::BASIC, {60000});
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
    OnlineServices::ResetForTests();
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

    service.reset();  // refetching
    RunFrames(1);
    EXPECT_EQ(highscores::ghse->Score, 60000);
    service = GlobalHighScoreEntry(HighScoreLocal::PrefixToUse(), 70000, 0.0f, 0, "");
    RunFrames(1);
    EXPECT_EQ(highscores::ghse->Score, 70000) << "the service's answer replaces the report";
}

TEST_F(HighScoreScreenTest, WithoutAServiceAddressThereIsNoGlobalBest) {
    RecordScores(ZunnViewMode::BASIC, {60000});
    OpenScreen();
    RunFrames(5);
    EXPECT_FALSE(highscores::ghse);
    EXPECT_FALSE(highscores::DidBackReport);
    EXPECT_FALSE(highscores::ScoreLines().back().globalBest);
}

// ---- erasing ----

TEST_F(HighScoreScreenTest, HoldingTheEraseStripFiveSecondsErasesTheCurrentModesTableOnly) {
    RecordScores(ZunnViewMode::THIRD, {7000});
    RecordScores(ZunnViewMode::BASIC, {5000, 8000});
    STATE::score = 8000;
    OpenScreen();
    EXPECT_EQ(Screen()->EraseStatus, highscores::s_EraseHint);

    HoldTouches({kInEraseStrip}, static_cast<int>(4.9f * kFramesPerSecond));
    EXPECT_EQ(HighScoreLocal::GetScore(0), 8000) << "released at 4.9 s";
    EXPECT_FLOAT_EQ(Screen()->EraseProgress, 0.0f);
    EXPECT_EQ(Screen()->EraseStatus, highscores::s_EraseHint);
    EXPECT_FALSE(SoundWasAskedFor(kAcceptSound));

    // Halfway through a hold the strip says so.
    const long from = NextFrame();
    const int frames = static_cast<int>(highscores::EraseMaxTime * kFramesPerSecond);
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
    HoldTouches({{stripRight + 1.0f, 360.0f}}, static_cast<int>(highscores::EraseMaxTime * kFramesPerSecond) + 10);
    EXPECT_EQ(HighScoreLocal::GetScore(0), 5000);
}

// ---- the statistics gesture ----

TEST_F(HighScoreScreenTest, ThreeFingersHeldThreeSecondsOpenStatistics) {
    const std::vector<glm::vec2> three{{400, 300}, {500, 300}, {600, 300}};
    const std::vector<glm::vec2> four{{400, 300}, {500, 300}, {600, 300}, {700, 300}};
    const int threeSeconds = static_cast<int>(highscores::TripleTouchRequired * kFramesPerSecond);
    OpenScreen();
    HoldTouches(three, threeSeconds - 1);
    EXPECT_EQ(ActiveScene(), highscores::s_SceneName) << "lifted just before 3 s";
    EXPECT_FLOAT_EQ(Screen()->tripleTouchTime, 0.0f);
    HoldTouches(four, threeSeconds + 10);
    EXPECT_EQ(ActiveScene(), highscores::s_SceneName) << "four fingers are not three";

    bool leftToTheOldPlace = false;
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
    const auto starts = [] {
        const std::vector<std::string>& h = engine::SceneManager::History();
        return std::count(h.begin(), h.end(), std::string(mainmenu::s_Initgame));
    };
    const auto startsBefore = starts();
    RunSeconds(Autopilot::kRestartDelay);
    EXPECT_EQ(starts(), startsBefore) << "the game it pressed its way into is not restarted";
}

TEST_F(HighScoreScreenTest, WithoutAKeyPresserTheAutopilotOpensTheNextGameItself) {
    Autopilot::Create();
    StartGame();
    STATE::GameOver();
    RunFrames(2);
    ASSERT_EQ(ActiveScene(), highscores::s_SceneName);
    const int limit = static_cast<int>((Autopilot::kRestartDelay + 1.0f) * kFramesPerSecond);
    const int frames = FramesUntil([] { return ActiveScene() == "playing_micro"; }, limit);
    EXPECT_GT(frames, static_cast<int>(Autopilot::kRestartDelay * kFramesPerSecond) - 5);
}

}  // namespace
