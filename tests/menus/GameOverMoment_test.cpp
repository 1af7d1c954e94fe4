#include "tests/menus/IntroMenuFixture.h"

#include "game/PlayerController1.h"
#include "game/STATE.h"
#include "presentation/HUDForZunn.h"

#include "engine/gui/Gui.h"
#include "engine/gui/GuiDrawList.h"

#include <vector>

namespace {

// What the last GUI pass drew inside `r`: text glyphs, and the plain dark backing under them.
struct RegionCounts {
    int glyphs  = 0;
    int backing = 0;
};
RegionCounts Drawn(const engine::Rect& r) {
    RegionCounts counts;
    const engine::GuiDrawList& list = engine::Gui::drawList();
    for (const engine::GuiDrawCommand& c : list.commands)
        for (uint32_t q = 0; q + 6 <= c.indexCount; q += 6) {
            const engine::GuiVertex& v = list.vertices[list.indices[c.indexOffset + q]];
            if (!r.Contains(v.position)) continue;
            if (c.alphaTexture) counts.glyphs++;
            else if (v.color.a > 100 && v.color.r < 20 && v.color.g < 20 && v.color.b < 20) counts.backing++;
        }
    return counts;
}

class GameOverMomentTest : public MenuFlowTest {
protected:
    // Loses the last ship, then runs to the score list, keeping what each frame drew in the middle.
    std::vector<RegionCounts> LoseLastShipAndRunToTheScores() {
        StartGame();
        RunFrames(200);  // the first ship has arrived
        EXPECT_TRUE(STATE::pc1);
        STATE::score = 12345;
        STATE::ships = 0;
        STATE::pc1().Get()->YouWereShotByAnAlien({1.0f, 0.0f, 0.0f});
        std::vector<RegionCounts> frames;
        for (int i = 0; i < 600 && Active() != mainmenu::s_Highscores; ++i) {
            RunFrames(1);
            frames.push_back(Drawn(HUDForZunn::GameOverRect()));
        }
        return frames;
    }
};

// Off television the score list follows 2.5 s after the last ship is lost; all that time the field
// shows "GAME OVER" and the final score on a dark panel, up to the frame before the list.
TEST_F(GameOverMomentTest, TheLastFramesBeforeTheScoreListShowGameOverAndTheScore) {
    for (const char* device : {"pc", ""}) {
        SCOPED_TRACE(*device ? device : "touch");
        UseDevice(device);
        const std::vector<RegionCounts> frames = LoseLastShipAndRunToTheScores();
        ASSERT_EQ(Active(), mainmenu::s_Highscores);
        ASSERT_GT(frames.size(), 140u) << "the delay is kept";
        for (size_t i = 0; i + 1 < frames.size(); ++i) {
            EXPECT_GE(frames[i].glyphs, 20) << "frame " << i << ": \"GAME OVER\" and \"FINAL SCORE: 12,345\"";
            EXPECT_GE(frames[i].backing, 1) << "frame " << i;
        }
        engine::Gui::Reset();
    }
}

// While a ship is in reserve, or on a television (which slides in its own "GAME OVER!"), the panel
// stays away.
TEST_F(GameOverMomentTest, NoPanelWhileShipsRemainOrOnATelevision) {
    StartGame();
    RunFrames(200);
    ASSERT_TRUE(STATE::pc1);
    STATE::ships = 1;
    STATE::pc1().Get()->YouWereShotByAnAlien({1.0f, 0.0f, 0.0f});
    RunFrames(30);
    EXPECT_FALSE(HUDForZunn::ShowsGameOver());
    EXPECT_EQ(Drawn(HUDForZunn::GameOverRect()).backing, 0);
    STATE::ships = 0;
    UseDevice("tv");
    RunFrames(2);
    EXPECT_FALSE(HUDForZunn::ShowsGameOver());
    UseDevice("pc");
    EXPECT_TRUE(HUDForZunn::ShowsGameOver());
}

}  // namespace
