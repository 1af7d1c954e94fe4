/*
 * Runs the main menu on the headless platform and checks where presses, keys and idle time lead,
 * and what the menu draws. Pointer input is scripted ahead by frame number and takes effect as
 * frames run; the results are read from the active scene, the platform's record of opened
 * addresses or the last GUI draw list. The hold timer and the link addresses are statics, so tests
 * can set them without touching the menu object.
 */
#include "tests/menus/IntroMenuFixture.h"
#include "online/ButtonOpenURL.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/resources/Resources.h"
#include "presentation/OurStyles.h"

#include <string>

namespace {

class MainMenuTest : public MenuFlowTest {
protected:
    // Loads the menu but runs no frame, so a test that needs the menu started or drawn has to run
    // one first.
    void SetUp() override {
        MenuFlowTest::SetUp();
        LoadScene(mainmenu::s_Mainmenu_PRIVATE);
    }
    static bool QuitAsked() { return engine::Platform::Get().QuitRequested(); }
};

TEST_F(MainMenuTest, PlayGoesThroughTheStartSceneIntoTheGame) {
    // The menu answers the key within the first frame by loading the start scene, which loads the
    // game a frame later.
    Press(engine::KeyCode::Return);
    RunFrames(1);
    EXPECT_EQ(Active(), mainmenu::s_Initgame);
    RunFrames(1);
    EXPECT_EQ(Active(), "playing_micro");
}

// Where each end of a press on the play button goes, by how long the button was held.
TEST_F(MainMenuTest, AHoldBelowOneSecondPlaysAndFromOneSecondOpensModeSelection) {
    struct Case { float held; std::string scene; };
    for (const Case& c : {Case{0.99f, mainmenu::s_Initgame}, Case{1.0f, mainmenu::s_Gameoptions()},
                          Case{1.5f, mainmenu::s_Gameoptions()}}) {
        LoadScene(mainmenu::s_Mainmenu_PRIVATE);
        // No pointer is down in the script, so the next frame sees a release with this much time
        // on the timer. It is written after the load, so nothing done while loading can alter it.
        mainmenu::PlayButtonHeldTimer = c.held;  // a press in progress, now released
        RunFrames(1);
        EXPECT_EQ(Active(), c.scene) << c.held;
        // The timer has to return to zero, or the next tap would begin with the time of this press
        // and could count as a long one.
        EXPECT_EQ(mainmenu::PlayButtonHeldTimer, 0.0f);
        RunFrames(1);  // the start scene's own load, before the next case
    }
}

TEST_F(MainMenuTest, HoldingThePlayButtonPastASecondOpensModeSelection) {
    // At 60 frames a second, 30 frames make 0.5 s, and the tolerance is slightly more than one
    // frame. The hold lasts just over a second, and the 70 frames run in total go past its
    // release.
    HoldPointer(NextFrame(), NextFrame() + 64, PlayButtonCentre());
    RunFrames(30);
    EXPECT_NEAR(mainmenu::PlayButtonHeldTimer, 0.5f, 0.02f);
    EXPECT_EQ(Active(), mainmenu::s_Mainmenu_PRIVATE) << "nothing happens while held";
    RunFrames(40);
    EXPECT_EQ(Active(), mainmenu::s_Gameoptions());
}

TEST_F(MainMenuTest, ATapOnThePlayButtonPlays) {
    // Both ends of the range are held, so these are six frames with the button down; the seventh
    // is the release that plays.
    HoldPointer(NextFrame(), NextFrame() + 5, PlayButtonCentre());
    RunFrames(6);
    EXPECT_EQ(Active(), mainmenu::s_Mainmenu_PRIVATE);
    RunFrames(1);  // released
    EXPECT_EQ(Active(), mainmenu::s_Initgame);
}

TEST_F(MainMenuTest, DraggingOffThePlayButtonEndsThePressAtOnce) {
    HoldPointer(NextFrame(), NextFrame() + 100, PlayButtonCentre());
    RunFrames(10);
    // Some ten frames are far less than a second, so the ended press counts as a tap and plays.
    // The script still holds the button, which shows that leaving it is enough and no release is
    // needed.
    input_.SetMouse(NextFrame(), {5.0f, 5.0f});  // still pressed, off the button
    RunFrames(1);
    EXPECT_EQ(Active(), mainmenu::s_Initgame);
}

TEST_F(MainMenuTest, LeftAloneForTwentySecondsItReturnsToTheIntro) {
    // Checks half a second on either side of the limit.
    RunSeconds(mainmenu::IdleReturnSeconds - 0.5f);
    EXPECT_EQ(Active(), mainmenu::s_Mainmenu_PRIVATE);
    RunSeconds(1.0f);
    EXPECT_EQ(Active(), mainmenu::s_FirstGameScene);
}

TEST_F(MainMenuTest, HoldingThePointerKeepsItButKeysDoNot) {
    // The point lies at the left edge, halfway down, where holding opens no other screen. 25 s is
    // well past the idle limit.
    HoldPointer(NextFrame(), NextFrame() + 25 * 60, {5.0f, 0.5f * MR::ScreenHeight()});
    RunSeconds(25.0f);
    EXPECT_EQ(Active(), mainmenu::s_Mainmenu_PRIVATE) << "a held pointer resets the idle timer";
    LoadScene(mainmenu::s_Mainmenu_PRIVATE);
    // A key every second would keep the menu open if keys counted as activity; 21 s leaves a
    // second beyond the limit.
    for (int i = 0; i < 21; ++i) {
        Press(engine::KeyCode::Space);
        RunSeconds(1.0f);
    }
    EXPECT_EQ(Active(), mainmenu::s_FirstGameScene);
}

TEST_F(MainMenuTest, TheMenuKeysOpenTheirScreens) {
    struct Case { engine::KeyCode key; std::string scene; };
    for (const Case& c : {Case{engine::KeyCode::H, mainmenu::s_Highscores}, Case{engine::KeyCode::S, mainmenu::s_Statistics},
                          Case{engine::KeyCode::O, mainmenu::s_Options_PRIVATE},
                          Case{engine::KeyCode::M, mainmenu::s_Gameoptions()}}) {
        // The previous case has left the menu, so each key needs it loaded again.
        LoadScene(mainmenu::s_Mainmenu_PRIVATE);
        Press(c.key);
        RunFrames(1);
        EXPECT_EQ(Active(), c.scene);
    }
}

TEST_F(MainMenuTest, EscapeQuitsTheApplicationFromHere) {
    EXPECT_FALSE(QuitAsked());
    Press(engine::KeyCode::Escape);
    RunFrames(1);
    EXPECT_TRUE(QuitAsked());
}

TEST_F(MainMenuTest, TheArcadeSummaryShowsBestAndLastWithThousandsSeparators) {
    EXPECT_EQ(mainmenu::ArcadeSummaryText(), "") << "no best, no last";
    STATE::score = 1234567;
    EXPECT_EQ(mainmenu::ArcadeSummaryText(), "Last: 1,234,567\n");
    // Only a recorded score can become the best: 1,234,567 was merely the current score, so 12,345
    // is the best even though it is smaller.
    HighScoreLocal::RecordThisScore(12345);
    STATE::score = 999;
    EXPECT_EQ(mainmenu::ArcadeSummaryText(), "Best: 12,345\nLast: 999\n");
    // Covers the edges of the grouping: zero stays a single digit, four digits get their first
    // comma, and a minus sign is not counted as a digit.
    for (const auto& [n, text] : std::vector<std::pair<int, std::string>>{{0, "0"}, {1000, "1,000"}, {-2500, "-2,500"}})
        EXPECT_EQ(mainmenu::WithThousandsSeparators(n), text);
}

TEST_F(MainMenuTest, TappingTheEmptySummaryStillSwitchesTheMode) {
    const ZunnViewMode before = SETTINGS::zunnViewMode();
    // The point is measured from the top right corner. With a 1280x720 screen and a MINAXIS of
    // 720, side is 115.2 and the press lands at (1139.2, 72).
    const float side = 0.16f * MR::MINAXIS();
    HoldPointer(NextFrame(), NextFrame() + 1, {0.98f * MR::ScreenWidth() - side, 0.02f * MR::ScreenHeight() + side / 2});
    RunFrames(4);
    EXPECT_NE(SETTINGS::zunnViewMode(), before);
}

TEST_F(MainMenuTest, OfflineTheMenuShowsTheShippedMessages) {
    RunFrames(1);
    ASSERT_TRUE(world().FindComponent<mainmenu>()->motd);
    EXPECT_TRUE(MOTDStrings::ReadyForDisplay()) << "the shipped offline messages";
}

TEST_F(MainMenuTest, UnsetLinksOpenNothing) {
    auto* headless = dynamic_cast<engine::HeadlessPlatform*>(&engine::Platform::Get());
    ASSERT_NE(headless, nullptr);
    // A reference, not a copy, so the later checks see addresses opened after this line.
    const engine::HeadlessPlatform& platform = *headless;
    const engine::Rect row = MR::mr8(7);
    // Half the row's height in from its left end is the middle of a square icon placed there.
    HoldPointer(NextFrame(), NextFrame() + 1, {row.x + row.height / 2, row.center().y});
    RunFrames(4);
    world().FindComponent<mainmenu>()->LaunchOurWebsite();
    RunSeconds(1.0f);
    EXPECT_TRUE(platform.openedUrls().empty());
    // The same press is repeated with an address set. It now opens exactly one, which proves that
    // the first press did hit the button.
    mainmenu::s_FacebookURL = "https://127.0.0.1/maker";
    HoldPointer(NextFrame(), NextFrame() + 1, {row.x + row.height / 2, row.center().y});
    RunFrames(4);
    EXPECT_EQ(platform.openedUrls(), std::vector<std::string>{"https://127.0.0.1/maker"});
}

}  // namespace

namespace {

// The alpha the last frame drew `texture` with, -1 when it was not drawn.
int DrawnAlpha(const std::shared_ptr<engine::Texture>& texture) {
    // Finds the first draw command that uses the texture and reads the alpha of its first vertex.
    // The texture is matched by pointer, so the caller must hold the very instance the menu draws.
    // A null texture gives -1, which differs from an alpha of 0 for something drawn but
    // transparent.
    const engine::GuiDrawList& list = engine::Gui::drawList();
    for (const engine::GuiDrawCommand& c : list.commands)
        if (texture && c.texture == texture.get() && c.indexCount > 0) return list.vertices[list.indices[c.indexOffset]].color.a;
    return -1;
}

TEST_F(MainMenuTest, LinksWithoutAnAddressAreDimmedAndLightUpOnceSet) {
    RunFrames(1);
    struct Link { const char* name; std::shared_ptr<engine::Texture> icon; };
    auto icon = [](const char* path) { return engine::Resources::Load<engine::Texture>(path); };  // the menu's own, cached
    const Link links[] = {{"facebook", icon(mainmenu::s_Facebook)}, {"twitter", icon(mainmenu::s_Twitter)},
                          {"other games", icon(mainmenu::s_VrimLogo)}};
    for (const Link& l : links) {
        SCOPED_TRACE(l.name);
        // Checked first because -1, for an icon that was not drawn, would also pass the test for a
        // dimmed one.
        ASSERT_GE(DrawnAlpha(l.icon), 0) << "drawn";
        EXPECT_LT(DrawnAlpha(l.icon), 160) << "dimmed while its address is unset";
    }
    mainmenu::s_FacebookURL = "https://127.0.0.1/maker";
    mainmenu::s_TwitterURL = "https://127.0.0.1/news";
    ButtonOpenURL::s_Website = "https://127.0.0.1/games";
    RunFrames(1);
    for (const Link& l : links) EXPECT_EQ(DrawnAlpha(l.icon), 255) << l.name << " lights up with an address";
    // Emptied again so that the static does not leave the link set for later tests.
    ButtonOpenURL::s_Website().clear();
}

TEST_F(MainMenuTest, TheOtherGamesCornerTakesNoPressWithoutAnAddress) {
    auto* headless = dynamic_cast<engine::HeadlessPlatform*>(&engine::Platform::Get());
    ASSERT_NE(headless, nullptr);
    const glm::vec2 corner{0.05f * MR::W(), MR::Y() + 0.02f * MR::W()};
    HoldPointer(NextFrame(), NextFrame() + 1, corner);
    // A second and a half leaves time for an opening that does not follow at once, so an empty
    // record really means that none came.
    RunSeconds(1.5f);
    EXPECT_TRUE(headless->openedUrls().empty());
    ButtonOpenURL::s_Website = "https://127.0.0.1/games";
    HoldPointer(NextFrame(), NextFrame() + 1, corner);
    RunSeconds(1.5f);
    EXPECT_EQ(headless->openedUrls(), std::vector<std::string>{"https://127.0.0.1/games"});
    ButtonOpenURL::s_Website().clear();
}

}  // namespace

namespace {

// The other-games caption stays inside the logo's corner frame at every screen size players use:
// no glyph of it crosses the frame's right edge.
TEST_F(MainMenuTest, TheOtherGamesCaptionFitsItsCornerAtEverySize) {
    const auto logo = engine::Resources::Load<engine::Texture>(mainmenu::s_VrimLogo);
    ASSERT_TRUE(logo && logo->width > 0);
    for (const glm::ivec2 size : {glm::ivec2(640, 480), glm::ivec2(1280, 720), glm::ivec2(1920, 1080), glm::ivec2(720, 1280)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        dynamic_cast<engine::HeadlessPlatform&>(engine::Platform::Get()).SetScreenSize(size.x, size.y);
        // Reset between the size change and the frame, so that the frame draws with styles made
        // for the new size.
        OurStyles::Reset();
        RunFrames(1);
        // Rebuilds the corner frame: 0.35 of the width, with the height following from the logo's
        // proportions.
        const float width  = 0.35f * MR::W();
        const float height = width * static_cast<float>(logo->height) / static_cast<float>(logo->width);
        const engine::GuiDrawList& list = engine::Gui::drawList();
        int glyphs = 0;
        for (const engine::GuiDrawCommand& c : list.commands) {
            if (!c.alphaTexture) continue;
            for (uint32_t q = 0; q + 6 <= c.indexCount; q += 6) {
                // Starts with the bounds inside out, so the first vertex sets both; the six
                // indices of a quad then give the glyph's box.
                glm::vec2 lo(1e9f), hi(-1e9f);
                for (uint32_t k = 0; k < 6; ++k) {
                    const glm::vec2 p = list.vertices[list.indices[c.indexOffset + q + k]].position;
                    lo = glm::min(lo, p), hi = glm::max(hi, p);
                }
                const glm::vec2 centre = 0.5f * (lo + hi);
                // A glyph belongs to the caption when its centre is inside the frame. One that
                // straddles the right edge is therefore still examined and fails the check below.
                if (centre.x >= width || centre.y < MR::Y() || centre.y >= MR::Y() + height) continue;
                ++glyphs;
                EXPECT_LE(hi.x, width + 0.5f) << "a glyph crosses the frame's right edge";
                EXPECT_GE(lo.x, 0.0f);
            }
        }
        // Without spaces the caption has 21 characters. The minimum also stops the test from
        // passing when no glyph was found to examine.
        EXPECT_GE(glyphs, 20) << "CHECK OUT MY / OTHER GAMES! is drawn";
    }
}

}  // namespace
