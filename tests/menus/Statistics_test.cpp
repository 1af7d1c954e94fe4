/*
 * Checks the statistics screen at two levels. The plain tests pass a hand-filled CounterSet to the
 * static functions that compute the hit percentage and build the rows. The fixture tests load the
 * scene, switch it between the all-time and last-game counters by key and click, and leave it with
 * Escape. Shown joins the two levels by building rows from whichever counters the screen currently
 * shows.
 */
#include "menus/OptionScreensFixture.h"

#include "game/CounterSet.h"
#include "game/STATE.h"
#include "menus/statistics.h"
#include "presentation/MR.h"

#include "engine/core/Object.h"

#include <string>

namespace {

class StatisticsTest : public OptionScreensTest {
protected:
    statistics* Screen() {
        engine::Object* object = Find(statistics::s_SceneName);
        return object ? object->GetComponent<statistics>() : nullptr;
    }

    // Looks a row up by title, so these checks do not depend on row order; an unknown title gives
    // a marker text that matches no value.
    static std::string Shown(const statistics& screen, const std::string& title) {
        for (const statistics::Statistic& s : statistics::Statistics(screen.ShownCounters()))
            if (s.title == title) return s.value;
        return "<missing>";
    }
};

TEST(StatisticsHitPercent, TruncatesAndGuardsAgainstNoShots) {
    struct Case { int fired; int hit; int percent; };
    // 3 of 7 is 42.86 and gives 42; 2 of 3 gives 66. Zero shots give 0 even with 5 hits, avoiding
    // a division by zero. In the last case hits times 100 is 3,000,000,000, more than a 32-bit int
    // holds, so the calculation must not be done in plain int.
    const Case cases[] = {
        {0, 0, 0}, {0, 5, 0}, {7, 3, 42}, {3, 2, 66}, {7, 7, 100}, {40000000, 30000000, 75},
    };
    for (const Case& c : cases) {
        CounterSet cs;
        cs.shots_fired = c.fired;
        cs.shots_hit = c.hit;
        EXPECT_EQ(statistics::HitPercent(cs), c.percent) << c.hit << " of " << c.fired;
    }
}

TEST(StatisticsRows, ListEveryCounterInScreenOrder) {
    CounterSet cs;
    cs.points_scored = 1500;
    cs.shots_fired = 7;
    cs.shots_hit = 3;
    cs.phaze_use_count = 2;
    cs.time_played = 61.9f;
    const auto rows = statistics::Statistics(cs);
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows.front().title, "Points Scored");
    EXPECT_EQ(rows.front().value, "1500");
    EXPECT_EQ(rows[3].title, "Hit Percent");
    EXPECT_EQ(rows[3].value, "42");
    EXPECT_TRUE(rows[3].percent);
    EXPECT_EQ(rows[11].title, "Times Phazed Out");
    EXPECT_EQ(rows[11].value, "2");
    EXPECT_EQ(rows.back().title, "Time Played (sec)");
    EXPECT_EQ(rows.back().value, "61") << "whole seconds, truncated";
    // Row 3 alone carries the percent flag.
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].percent, i == 3) << rows[i].title;
}

TEST_F(StatisticsTest, SAAndTheTitleSwitchBetweenAllGamesAndTheLastGame) {
    // The two sets get different percentages, 42 and 0, so the value shown tells which set is in
    // use.
    STATE::cs_alltime().shots_fired = 7;
    STATE::cs_alltime().shots_hit = 3;
    STATE::cs_thisgame().shots_fired = 0;
    LoadScene(statistics::s_SceneName);
    RunFrames(1);
    statistics* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->allTime);
    EXPECT_EQ(screen->Heading(), "(All Games Played)");
    EXPECT_EQ(Shown(*screen, "Hit Percent"), "42");

    Key(engine::KeyCode::S);
    EXPECT_FALSE(screen->allTime);
    EXPECT_EQ(screen->Heading(), "(Last Game Played)");
    EXPECT_EQ(Shown(*screen, "Hit Percent"), "0");

    Key(engine::KeyCode::A);
    EXPECT_TRUE(screen->allTime);

    // The same toggle as the keys, but a click flips the current state, where S and A each select
    // a fixed one.
    const engine::Rect title = MR::SR(0.0f, 0.0f, 1.0f, 0.08f);
    Click(title);
    EXPECT_FALSE(screen->allTime);
    Click(statistics::Line(0));  // the tap area reaches down through the heading line
    EXPECT_TRUE(screen->allTime);
    Click(statistics::Line(3));  // a counter line is no toggle
    EXPECT_TRUE(screen->allTime);
}

TEST_F(StatisticsTest, EscapeRunsTheReturnActionOrGoesToTheMainMenu) {
    LoadScene(statistics::s_SceneName);
    RunFrames(1);
    Key(engine::KeyCode::Escape);
    EXPECT_EQ(ActiveScene(), "mainmenu");

    int calls = 0;
    // Installed before the scene loads. Ending in highscores rather than mainmenu shows that the
    // delegate replaces the default way out.
    statistics::SetReturnDelegate([&calls] {
        ++calls;
        SceneHelper::LoadScene("highscores");
    });
    LoadScene(statistics::s_SceneName);
    RunFrames(1);
    Key(engine::KeyCode::Escape);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ActiveScene(), "highscores") << "the screen's own return wins over the back component's";
}

}  // namespace
