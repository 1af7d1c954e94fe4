/*
 * Tests the small box of five best scores that a menu can show. Its labels are built at each call
 * from the current mode's table, the global best and a condition supplied by the creator, so most
 * checks read them straight after changing one of these. Frames have to run just for what the box
 * does over time: comparing the local best with the global one and letting the new entry's mark
 * pulse.
 */
#include "tests/highscores/ScoreScreenFixture.h"

#include "highscores/HighScoreLandscape.h"
#include "highscores/HighScoreLocal.h"
#include "highscores/highscore_tv.h"
#include "settings/SETTINGS.h"

#include <optional>

namespace {

// Fixes the screen at 1920 by 1080, the numbers from which the expected label positions are worked
// out.
class HighScoreTvTest : public ScoreScreenTest {
protected:
    void SetUp() override {
        ScoreScreenTest::SetUp();
        SetScreen(1920, 1080);
    }
    static std::vector<std::string> Texts(const highscore_tv& box) {
        std::vector<std::string> texts;
        for (const highscore_tv::Label& label : box.Labels()) texts.push_back(label.text);
        return texts;
    }
};

// Shown exactly when its creator's condition holds and the current mode has a local score.
TEST_F(HighScoreTvTest, TheBoxShowsOnlyWithItsConditionAndALocalScore) {
    bool condition = true;
    // The condition is captured by reference and asked at each call, so flipping the variable
    // shows without running a frame.
    highscore_tv* box = highscore_tv::Create([&] { return condition; });
    EXPECT_FALSE(box->Showing()) << "no local scores";
    EXPECT_TRUE(box->Labels().empty());
    HighScoreLocal::RecordThisScore(1200);
    EXPECT_TRUE(box->Showing());
    condition = false;
    EXPECT_FALSE(box->Showing()) << "the menu left its main list";
    EXPECT_TRUE(box->Labels().empty());
    condition = true;
    SETTINGS::CycleViewModeAndOrGameMode();  // the other view mode's table is empty
    EXPECT_FALSE(box->Showing());
    // With the function emptied the box has to test for it before calling, as calling an empty
    // std::function throws.
    box->ShouldShow = nullptr;
    EXPECT_FALSE(box->Showing()) << "no condition given";
}

TEST_F(HighScoreTvTest, TitleFiveBestPlainAndTheGlobalBestOnTheLastLine) {
    // Given unsorted and two too many: 7 and 3 drop out, and the rest come back in falling order
    // without the thousands commas of the full screen.
    for (int score : {1500, 250000, 40, 9000, 7, 12345, 3}) HighScoreLocal::RecordThisScore(score);
    highscore_tv* box = highscore_tv::Create([] { return true; });
    EXPECT_EQ(Texts(*box), (std::vector<std::string>{"BEST SCORES", "250000", "12345", "9000", "1500", "40"}));
    highscores::ghse = GlobalHighScoreEntry("x", 300000, 0.0f, 0, "");
    const std::vector<highscore_tv::Label> labels = box->Labels();
    // Title, five scores, caption and global score make eight labels on seven lines, because the
    // caption and its score share the last line.
    ASSERT_EQ(labels.size(), 8u);
    EXPECT_EQ(labels[6].text, highscore_tv::s_GlobalBest);
    EXPECT_EQ(labels[7].text, "300000");
    // Layout: seven lines of the box centred at 0.65 of the width, from 0.35 to 0.8 of the height.
    const float pitch = 0.45f * 1080.0f / 7.0f;
    EXPECT_NEAR(labels[0].rect.center().x, 0.65f * 1920.0f, 0.5f);
    EXPECT_NEAR(labels[0].rect.y, 0.35f * 1080.0f, 0.5f);
    EXPECT_NEAR(labels[0].rect.width, 0.32f * 1920.0f, 0.5f);
    EXPECT_NEAR(labels[1].rect.y, labels[0].rect.y + pitch, 0.5f);
    EXPECT_NEAR(labels[1].rect.width, 0.6f * 0.32f * 1920.0f, 0.5f);
    EXPECT_NEAR(labels[7].rect.y, labels[0].rect.y + 6 * pitch, 0.5f);
    EXPECT_EQ(labels[0].color, glm::vec4(1.0f, 0.92156863f, 0.015686275f, 1.0f));
    EXPECT_EQ(labels[7].color, glm::vec4(0.0f, 1.0f, 1.0f, 1.0f));
}

TEST_F(HighScoreTvTest, ALocalBestAboveTheGlobalOneIsReportedFromTheBox) {
    HighScoreLocal::RecordThisScore(60000);
    int lookups = 0;
    highscores::SetGlobalBestLookup([&](const GlobalHighScoreEntry& query) {
        ++lookups;
        // Hands the asked mode back in the answer, with a score below the local 60,000 so that a
        // report is due.
        return std::optional<GlobalHighScoreEntry>(GlobalHighScoreEntry(query.ModeID, 50000, 0.0f, 0, ""));
    });
    highscore_tv::Create([] { return false; });  // hidden, but it still checks
    RunFrames(3);
    EXPECT_GT(lookups, 0);
    ASSERT_TRUE(highscores::ghse);
    EXPECT_EQ(highscores::ghse->Score, 60000);
    EXPECT_TRUE(highscores::DidBackReport);
}

TEST_F(HighScoreTvTest, TheLastGamesEntryAmongTheFiveIsMarkedWithItsRank) {
    for (int score : {9000, 7000, 3000}) HighScoreLocal::RecordThisScore(score);
    HighScoreLocal::RecordThisScore(5000);
    highscore_tv* box = highscore_tv::Create([] { return true; });
    // Lets the box start, so that its pulse clock is running before the colours are read.
    RunFrames(1);
    const auto markOf = [&] {
        std::vector<highscore_tv::Label> marked;
        // Plain scores are white, so whatever else is coloured, apart from the title, belongs to
        // the mark. This holds because no global best is set here; its cyan would be picked up
        // too.
        for (const highscore_tv::Label& label : box->Labels())
            if (label.color != glm::vec4(1.0f) && label.text != highscore_tv::s_Title) marked.push_back(label);
        return marked;
    };
    std::vector<highscore_tv::Label> marked = markOf();
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked[0].text, "NEW #3");
    EXPECT_EQ(marked[1].text, "5000");
    EXPECT_EQ(marked[0].rect.y, marked[1].rect.y) << "on the same line";
    EXPECT_NE(marked[1].color, highscores::NewEntryColor(highscores::NewEntryPulseTime)) << "pulsing at first";
    // Together with the frame already run this passes the end of the pulse time, so the colour
    // must have settled.
    RunSeconds(highscores::NewEntryPulseTime);
    marked = markOf();
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked[1].color, highscores::NewEntryColor(highscores::NewEntryPulseTime)) << "then steady";

    // The five best become 9000, three times 8000, and 7000. The 100 recorded next ranks below
    // them, and the 5000 is no longer the last game's entry, so no label may be marked.
    for (int score : {8000, 8000, 8000}) HighScoreLocal::RecordThisScore(score);
    HighScoreLocal::RecordThisScore(100);  // sixth: below the box
    EXPECT_TRUE(markOf().empty());
}

TEST_F(HighScoreTvTest, CreatorsMakeTheirNamedObjects) {
    highscore_tv::Create([] { return true; });
    HighScoreLandscape::Create();
    EXPECT_NE(Find(highscore_tv::s_ObjectName), nullptr);
    EXPECT_NE(Find(HighScoreLandscape::s_ObjectName), nullptr);
}

}  // namespace
