/*
 * Checks the arcade display, the sliding alert and the small fade and pulse effects. The display
 * is drawn anew each frame from STATE, so tests set values there, run a frame and inspect the draw
 * list, counting quads by texture or vertices by alpha and position. The alert moves by itself
 * through sliding in, blinking, sliding out and destroying itself, and stands still while the game
 * is paused. The effects are plain functions checked against fixed values or ranges.
 */
#include "presentation/ScreenTest.h"

#include "engine/time/Time.h"
#include "game/GameEvents.h"
#include "presentation/AlertAnnunciator.h"
#include "presentation/HUDForZunn.h"
#include "presentation/UIEffects.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class HudTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        hud_ = engine::CreateObject("hud")->AddComponent<HUDForZunn>();
        STATE::MasterSetRunning(true);
    }
    void Frame() { RunFrames(1); }
    // Counts what was drawn in the last frame, so a frame must be run after STATE changes.
    int ShipIcons() const { return QuadsWith(hud_->t2d_zunn_ship); }
    int PlusMarks() const { return QuadsWith(hud_->t2d_zunn_plus); }

    HUDForZunn* hud_ = nullptr;
};

TEST_F(HudTest, ReserveShipsShowUpToThreeIconsAndAPlus) {
    struct Case {
        int ships, icons, plus;
    };
    // Up to four ships get an icon each. From five on, three icons remain and a plus takes the
    // fourth place, so 5 and 7 look the same.
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {4, 4, 0}, {5, 3, 1}, {7, 3, 1}};
    ASSERT_TRUE(hud_->t2d_zunn_ship);
    ASSERT_TRUE(hud_->t2d_zunn_plus);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ships);
        STATE::ships = c.ships;
        Frame();
        EXPECT_EQ(ShipIcons(), c.icons);
        EXPECT_EQ(PlusMarks(), c.plus);
    }
    // Slots count from 0, so slot 3 is the fourth and last place: a ship when there are exactly
    // four, a plus when there are more. Slot 4 is empty whatever the number.
    EXPECT_EQ(HUDForZunn::ShipSlot(3, 7), HUDForZunn::Slot::Plus);
    EXPECT_EQ(HUDForZunn::ShipSlot(3, 4), HUDForZunn::Slot::Ship);
    EXPECT_EQ(HUDForZunn::ShipSlot(4, 7), HUDForZunn::Slot::Empty);
}

TEST_F(HudTest, ScoreGroupsThousandsAndMultiplierShowsFromTwo) {
    EXPECT_EQ(HUDForZunn::FormatScore(1234567), "1,234,567");
    EXPECT_EQ(HUDForZunn::FormatScore(999), "999");
    EXPECT_EQ(HUDForZunn::FormatScore(1000), "1,000");
    EXPECT_EQ(HUDForZunn::FormatScore(0), "0");
    EXPECT_EQ(HUDForZunn::FormatMultiplier(2), "(2x)");

    // The multiplier line adds glyphs only from 2 up.
    STATE::score = 1234567;
    STATE::SetMultiplier(1);
    Frame();
    // The score stays the same in both frames, so extra vertices can only come from the multiplier
    // line.
    const size_t withoutMultiplier = engine::Gui::drawList().vertices.size();
    STATE::SetMultiplier(2);
    Frame();
    EXPECT_GT(engine::Gui::drawList().vertices.size(), withoutMultiplier);
}

TEST_F(HudTest, PauseHintMarksThePauseAreaWhereItIsShown) {
    struct Case {
        const char* platform;
        bool movie;
        bool running;
        bool replay;
        bool marks;
    };
    long seenInPlay = 0, seenInReplay = 0;  // vertices drawn not fully transparent
    const Case cases[] = {{"pc", false, true, false, true}, {"touch", false, true, false, true}, {"tv", false, true, false, false},
                          {"pc", true, true, false, false}, {"pc", false, false, false, false}, {"pc", false, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + (c.movie ? " movie" : "") + (c.running ? "" : " paused") + (c.replay ? " replay" : ""));
        SetPlatform(c.platform);
        ProductConfiguration::EnableMovieTakingMode = c.movie;
        GameEvents::ReplayDrives = c.replay;
        STATE::MasterSetRunning(c.running);
        // Emptied before each frame, so a height above zero proves that this frame marked the
        // area.
        STATE::r_pause_area = {};
        Frame();
        EXPECT_EQ(STATE::r_pause_area().height > 0.0f, c.marks);
        const auto& vertices = engine::Gui::drawList().vertices;
        const long seen = std::count_if(vertices.begin(), vertices.end(), [](const engine::GuiVertex& v) { return v.color.a > 0; });
        // The play count comes from the first case alone, the ordinary game on the same platform
        // as the replay, so the two counts are comparable.
        if (c.replay) seenInReplay = seen;
        else if (c.running && !c.movie && std::string(c.platform) == "pc") seenInPlay = seen;
    }
    // A replay marks the area as the game did, but draws nothing of the hint.
    EXPECT_LT(seenInReplay, seenInPlay);
    GameEvents::ReplayDrives = false;
    // 1920 x 1080: the hint is 86.4 tall and four times as wide; the area reaches up to the top, doubled.
    SetPlatform("pc");
    ProductConfiguration::EnableMovieTakingMode = false;
    STATE::MasterSetRunning(true);
    Frame();
    EXPECT_NEAR(STATE::r_pause_area().x, 0.0f, 1e-3f);
    EXPECT_NEAR(STATE::r_pause_area().y, 0.0f, 1e-3f);
    // The hint is 0.08 x 1080 = 86.4 tall, which gives 4 x 86.4 = 345.6 across and 2 x 86.4 =
    // 172.8 down.
    EXPECT_NEAR(STATE::r_pause_area().width, 345.6f, 1e-2f);
    EXPECT_NEAR(STATE::r_pause_area().height, 172.8f, 1e-2f);
}

TEST_F(HudTest, FitsAPhoneHeldUpright) {
    SetScreen(1080, 1920);
    // Reset after the screen has changed and before the frame that draws with the styles.
    OurStyles::Reset();
    STATE::ships = 4;
    STATE::score = 1234567;
    STATE::SetMultiplier(3);
    Frame();
    EXPECT_EQ(ShipIcons(), 4);
    // Everything stays on screen, in the top strip, clear of the controls at the bottom.
    for (const engine::GuiVertex& v : engine::Gui::drawList().vertices) {
        EXPECT_GE(v.position.x, 0.0f);
        EXPECT_LE(v.position.x, 1080.0f);
        EXPECT_GE(v.position.y, 0.0f);
        // The strip is a fifth of the height: 0.2 x 1920 = 384.
        EXPECT_LE(v.position.y, 1920.0f * 0.2f);
    }
}

class AlertTest : public ScreenTest {};

TEST_F(AlertTest, SlidesInBlinksAndLeaves) {
    AlertAnnunciator* alert = AlertAnnunciator::Create();
    EXPECT_EQ(alert->GetObject()->name(), "AlertAnnunciator.Create();");
    const float width = alert->r.width;
    EXPECT_NEAR(alert->r.height, 1080.0f * 0.08f, 1e-3f);
    EXPECT_NEAR(width, 2.0f * alert->r.height, 1e-3f);
    EXPECT_FLOAT_EQ(alert->r.x, 1920.0f);
    // The alert destroys itself at the end, so its life is watched through this reference; the raw
    // pointer must not be used after that.
    engine::ObjectRef ref = alert->GetObject();

    RunFrames(5);  // part way in
    EXPECT_LT(alert->r.x, 1920.0f);
    EXPECT_GT(alert->r.x, 1920.0f - width);
    EXPECT_FALSE(alert->blink);
    RunFrames(10);
    EXPECT_TRUE(alert->blink);
    // It rests fully on the screen against the right edge: 1920 - 172.8 = 1747.2.
    EXPECT_FLOAT_EQ(alert->r.x, 1920.0f - width);

    // Paused, it rests where it is.
    STATE::MasterSetRunning(false);
    // Two seconds are longer than the alert goes on blinking in play, so only the pause can
    // explain that it is still there.
    RunFrames(120);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(alert->blink);
    STATE::MasterSetRunning(true);

    RunSeconds(0.9f);
    EXPECT_FALSE(alert->blink);
    RunSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(AlertTest, BlinksFiveTimesASecondWhileResting) {
    AlertAnnunciator* alert = AlertAnnunciator::Create();
    RunFrames(12);
    ASSERT_TRUE(alert->blink);
    int dark = 0, shown = 0;
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        // Stops counting once the alert begins to leave, since only the resting phase blinks.
        if (!alert->blink) break;
        (alert->IsShowing() ? shown : dark)++;
        // The picture must be truly absent from the draw list in the dark half, not merely
        // reported as hidden.
        EXPECT_EQ(QuadsWith(LAZY::t2d_alert_1()), alert->IsShowing() ? 1 : 0);
    }
    EXPECT_GT(dark, 20);
    EXPECT_GT(shown, 20);
}

TEST(UIEffectsTest, CrossFadeHoldsBetweenShortFades) {
    struct Case {
        double time;
        float alpha;
    };
    // period 1: fade in over 0.2, hold, fade out from 1.0 to 1.2, dark until 2.
    const Case cases[] = {{0.0, 0.0f}, {0.1, 0.5f}, {0.5, 1.0f}, {1.1, 0.5f}, {1.5, 0.0f}, {2.1, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(UIEffects::CrossFade2Alphas(1.0f, c.time), c.alpha, 1e-4f);
    }
    // Shifted by one period, the second caption is dark while the first holds.
    EXPECT_NEAR(UIEffects::CrossFade2Alphas(1.0f, 1.5), 0.0f, 1e-4f);
    EXPECT_NEAR(UIEffects::CrossFade2Alphas(1.0f, 0.5), 1.0f, 1e-4f);
}

TEST(UIEffectsTest, ScaleStaysOneWhenNotSelected) {
    EXPECT_EQ(UIEffects::GUIScale(false), glm::vec3(1.0f));
    const glm::vec3 selected = UIEffects::GUIScale(true);
    // The selected scale changes with time, so only its range can be checked: at most 6 percent
    // either way.
    EXPECT_GE(selected.x, 0.94f);
    EXPECT_LE(selected.x, 1.06f);
    const glm::vec4 glow = UIEffects::Glowy({1.0f, 0.5f, 0.0f, 0.2f});
    // Alpha becomes 1 whatever was passed in, while the colour channels are scaled together, so
    // green stays half of red.
    EXPECT_EQ(glow.a, 1.0f);
    EXPECT_NEAR(glow.g, glow.r * 0.5f, 1e-5f);
}

}  // namespace
