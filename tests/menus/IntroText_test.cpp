/*
 * Runs the intro scene against the clock and checks its typed text, its cursor, its reaction to
 * presses and its delayed exit. Time moves only as the tests run frames, so the checks sit just
 * before and just after a moment of interest. Input works in two stages: a press during typing
 * completes the text, and a press after that loads the main menu. The delayed call that waits once
 * the text is complete hangs under the intro's object and goes away with it.
 */
#include "tests/menus/IntroMenuFixture.h"

#include <string_view>

namespace {

class IntroTest : public MenuFlowTest {
protected:
    void SetUp() override {
        MenuFlowTest::SetUp();
        LoadScene(intro2::s_SceneName);
    }
    std::string Shown() { return Intro()->s; }
};

TEST_F(IntroTest, TheStoryIsNineParagraphsOf523Characters) {
    const std::string_view story = intro2::the_story_so_far;
    EXPECT_EQ(story.size(), 523u);
    size_t breaks = 0;
    // The search resumes two characters on, past the pair just found, so no break is counted
    // twice. Eight breaks separate nine paragraphs, hence the one added below.
    for (size_t at = story.find("\n\n"); at != std::string_view::npos; at = story.find("\n\n", at + 2)) ++breaks;
    EXPECT_EQ(breaks + 1, 9u);
}

TEST_F(IntroTest, NothingIsTypedForTwoSecondsThenTwentyTwoCharactersASecond) {
    RunSeconds(1.9f);
    // The count may be below zero during the opening delay, so the check allows any value up to 0.
    EXPECT_LE(Intro()->characters, 0);
    EXPECT_EQ(Shown(), "");
    RunSeconds(1.1f);  // 3 s in: one second of typing
    const intro2* intro = Intro();
    EXPECT_NEAR(intro->characters, 22, 1);
    // Only the typed part is compared, because a cursor may follow it at this moment.
    EXPECT_EQ(Shown().substr(0, static_cast<size_t>(intro->characters)),
              std::string(intro2::the_story_so_far, static_cast<size_t>(intro->characters)));
}

TEST_F(IntroTest, TheCursorBlinksAfterTheTypedText) {
    RunSeconds(3.0f);
    int withCursor = 0;
    const int frames = 60;
    for (int i = 0; i < frames; ++i) {
        RunFrames(1);
        const std::string s = Shown();
        const std::string typed(intro2::the_story_so_far, static_cast<size_t>(Intro()->characters));
        ASSERT_TRUE(s == typed || s == typed + intro2::s_Cursor) << s;
        if (s != typed) ++withCursor;
    }
    // The cursor should show for its duty cycle's share of the 60 frames: a duty cycle of 0.5
    // would give 30. The margin of 4 allows for where in a blink the sampling starts and ends.
    EXPECT_NEAR(withCursor, frames * intro2::cursorDutyCycle, 4);
}

TEST_F(IntroTest, APressWhileTypingShowsTheWholeTextAndASecondLeaves) {
    RunSeconds(1.0f);
    Press(engine::KeyCode::Return);
    RunFrames(1);
    EXPECT_LT(Intro()->characters, intro2::StoryLength()) << "the press's own frame still types as before";
    RunFrames(1);
    EXPECT_TRUE(Intro()->TextComplete());
    EXPECT_EQ(Active(), intro2::s_SceneName);
    Press(engine::KeyCode::Escape);
    RunFrames(1);
    EXPECT_EQ(Active(), mainmenu::s_Mainmenu_PRIVATE);
}

TEST_F(IntroTest, ATapCountsAsAPress) {
    // Equal first and last frames make a tap one frame long. Two frames are run because the text
    // is completed in the frame after the press, as with a key.
    HoldPointer(NextFrame(), NextFrame(), {100.0f, 100.0f});
    RunFrames(2);
    EXPECT_TRUE(Intro()->TextComplete());
    HoldPointer(NextFrame(), NextFrame(), {100.0f, 100.0f});
    RunFrames(1);
    EXPECT_EQ(Active(), mainmenu::s_Mainmenu_PRIVATE);
}

TEST_F(IntroTest, OnceCompleteExactlyOneDelayedCallWaitsOnTheIntro) {
    // The two runs stop half a second before and half a second after the text is due to be
    // complete, so small frame rounding cannot tip either check.
    RunSeconds(TypingSeconds() - 0.5f);
    EXPECT_EQ(DelayedCalls(), 0u);
    RunSeconds(1.0f);
    ASSERT_EQ(DelayedCalls(), 1u);
    RunSeconds(10.0f);
    EXPECT_EQ(DelayedCalls(), 1u) << "not one per frame";
    EXPECT_EQ(world().FindComponent<CallAfterDelay>()->GetObject()->parent(), Intro()->GetObject())
        << "so leaving the intro cancels it";
}

TEST_F(IntroTest, LeavingByAPressCancelsTheWait) {
    // One second past completion the delayed call is already waiting, so the zero below shows that
    // it was removed, not that it had yet to be made.
    RunSeconds(TypingSeconds() + 1.0f);
    Press(engine::KeyCode::Return);
    RunFrames(1);
    ASSERT_EQ(Active(), mainmenu::s_Mainmenu_PRIVATE);
    EXPECT_EQ(DelayedCalls(), 0u);
}

}  // namespace
