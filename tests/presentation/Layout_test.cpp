/*
 * Pins down the rectangles that MR computes for two screen shapes and the styles that OurStyles
 * builds from them. Each test that depends on size sets the screen first, because panel width, row
 * height and font size all derive from it. Styles are cached by OurStyles, so a later change of
 * screen reaches them only after a reset.
 */
#include "presentation/ScreenTest.h"

#include "presentation/MR.h"
#include "presentation/OurStyles.h"

using engine::Rect;
using engine::TextAnchor;

namespace {

// The tolerance of a hundredth of a pixel absorbs float rounding in values such as 1920 / 9.
void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

class LayoutTest : public ScreenTest {};

TEST_F(LayoutTest, PortraitPanelIsTheWholeWidth) {
    SetScreen(1080, 1920);
    EXPECT_FALSE(MR::LS());
    EXPECT_FLOAT_EQ(MR::W(), 1080.0f);
    EXPECT_FLOAT_EQ(MR::X(), 0.0f);
    EXPECT_FLOAT_EQ(MR::MINAXIS(), 1080.0f);
    // A row is a ninth of the height, 1920 / 9 = 213.33, and four times as wide, 853.33. Centred,
    // it starts at (1080 - 853.33) / 2 = 113.33, and the first row begins half a row down, at
    // 106.67.
    ExpectRectNear(MR::mr8(0), {113.33f, 106.67f, 853.33f, 213.33f});
    // Font size follows the panel width: 24 * 1080 / 320 = 81.
    EXPECT_EQ(OurStyles::LABELCJ(24).fontSize, 81);
}

TEST_F(LayoutTest, LandscapeKeepsAPortraitShapedCentralPanel) {
    SetScreen(1920, 1080);
    EXPECT_TRUE(MR::LS());
    // In landscape the panel is 0.7 of the height, 1080 * 0.7 = 756, and is centred: (1920 - 756)
    // / 2 = 582.
    EXPECT_NEAR(MR::W(), 756.0f, 0.01f);
    EXPECT_NEAR(MR::X(), 582.0f, 0.01f);
    EXPECT_EQ(OurStyles::LABELCJ(24).fontSize, 56);  // 56.7 truncated
    // SR takes fractions of the central panel across and of the screen down, so x is 582 + 0.5 *
    // 756 and the width 0.25 * 756 = 189. FR takes fractions of the full screen both ways: 0.05 *
    // 1920 = 96.
    ExpectRectNear(MR::SR(0.5f, 0.5f, 0.25f, 0.1f), {582.0f + 378.0f, 540.0f, 189.0f, 108.0f});
    ExpectRectNear(MR::FR(0.05f, 0.94f, 0.9f, 0.05f), {96.0f, 1015.2f, 1728.0f, 54.0f});
}

TEST_F(LayoutTest, MenuRowsWrapAndCountFromTheBottom) {
    SetScreen(1280, 720);
    const float h = 720.0f / 9.0f;
    // The index has 8 added and is then reduced modulo 8, so 8 returns to row 0 and -1 names the
    // last row. Menus can therefore place a row from the bottom without knowing the row count.
    EXPECT_EQ(MR::mr8(8), MR::mr8(0));
    EXPECT_EQ(MR::mr8(-1), MR::mr8(7));
    EXPECT_EQ(MR::mr8(-3), MR::mr8(5));
    // With h = 80 the last row starts at 560 + 40 = 600 and ends at 680, leaving the same half row
    // free below as above the first.
    ExpectRectNear(MR::mr8(7), {(1280.0f - 4.0f * h) * 0.5f, 720.0f * 7.0f / 9.0f + h * 0.5f, 4.0f * h, h});
    // -9 + 8 = -1 keeps its sign through the remainder: a row above the top of the screen.
    ExpectRectNear(MR::mr8(-9), {(1280.0f - 4.0f * h) * 0.5f, -720.0f / 9.0f + h * 0.5f, 4.0f * h, h});
}

TEST_F(LayoutTest, StylesHaveTheirAlignmentWrapAndWhiteText) {
    struct Case {
        const char*              name;
        const engine::GuiStyle&  style;
        TextAnchor               alignment;
        bool                     wordWrap;
    };
    // The table holds references, so a style must stay in place while later entries build further
    // ones.
    const Case cases[] = {
        {"LABELRJ", OurStyles::LABELRJ(18), TextAnchor::MiddleRight, false},
        {"LABELCJ", OurStyles::LABELCJ(12), TextAnchor::MiddleCenter, true},
        {"LABELLJ", OurStyles::LABELLJ(16), TextAnchor::MiddleLeft, true},
        {"LABELULX", OurStyles::LABELULX(12), TextAnchor::UpperLeft, true},
        {"LABELURX", OurStyles::LABELURX(12), TextAnchor::UpperRight, true},
        {"CENTERWRAP", OurStyles::CENTERWRAP(12), TextAnchor::MiddleCenter, true},
        {"LABELLJ_LARGE", OurStyles::LABELLJ_LARGE(), TextAnchor::MiddleCenter, true},
        {"Button4x1", OurStyles::Button4x1(20), TextAnchor::MiddleCenter, false},
        {"ButtonInvisible", OurStyles::ButtonInvisible(20), TextAnchor::MiddleCenter, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.style.alignment, c.alignment);
        EXPECT_EQ(c.style.wordWrap, c.wordWrap);
        EXPECT_EQ(c.style.normal.textColor, glm::vec4(1.0f));
    }
    // Despite its LJ name this style is centred, and it has the size of LABELCJ(24).
    EXPECT_EQ(OurStyles::LABELLJ_LARGE().fontSize, OurStyles::LABELCJ(24).fontSize);
}

TEST_F(LayoutTest, ButtonsCarryTheRoundedPicturesAndTurnCyanWhilePressed) {
    const engine::GuiStyle& wide = OurStyles::Button4x1_MID();
    ASSERT_TRUE(wide.normal.background);
    ASSERT_TRUE(wide.active.background);
    // Hovering changes nothing; only the pressed state has its own picture and text colour.
    EXPECT_EQ(wide.hover.background, wide.normal.background);
    EXPECT_NE(wide.active.background, wide.normal.background);
    EXPECT_EQ(wide.normal.background->width, 4 * wide.normal.background->height);
    EXPECT_EQ(wide.active.textColor, OurStyles::colorButtonActive);
    const engine::GuiStyle& square = OurStyles::Button1x1(10);
    ASSERT_TRUE(square.normal.background);
    EXPECT_EQ(square.normal.background->width, square.normal.background->height);
    EXPECT_FALSE(OurStyles::ButtonInvisible(10).normal.background);
}

TEST_F(LayoutTest, FineButtonsCopyTheSkinButton) {
    const auto skin = OurStyles::SKINFINE();
    ASSERT_TRUE(skin);
    const engine::GuiStyle& fine = OurStyles::BUTTONFINE(10);
    EXPECT_EQ(fine.normal.background, skin->button.normal.background);
    EXPECT_EQ(fine.border.left, skin->button.border.left);
    EXPECT_EQ(fine.padding.top, skin->button.padding.top);
    EXPECT_EQ(fine.alignment, TextAnchor::MiddleCenter);
    // The addresses are compared: both names give one shared style, so a change made through one
    // shows in the other.
    EXPECT_EQ(&OurStyles::BUTTONBASE(10), &fine);
}

TEST_F(LayoutTest, CachedSizesStayUntilReset) {
    SetScreen(1080, 1920);
    const engine::GuiStyle* before = &OurStyles::LABELCJ(24);
    EXPECT_EQ(before->fontSize, 81);
    SetScreen(1920, 1080);
    // The same object comes back with its old size of 81, although the new panel would give 56.
    // After the reset the old pointer is not read again, and the style is looked up afresh.
    EXPECT_EQ(&OurStyles::LABELCJ(24), before);
    EXPECT_EQ(OurStyles::LABELCJ(24).fontSize, 81);
    OurStyles::Reset();
    EXPECT_EQ(OurStyles::LABELCJ(24).fontSize, 56);
}

}  // namespace
