#include "GuiFixture.h"

#include "engine/input/PadButton.h"

#include <string>
#include <vector>

namespace engine {
namespace {

// Five buttons: a two-by-two grid and one under its middle.
//   0 1
//   2 3
//    4
constexpr Rect kButtons[] = {{100, 100, 200, 50}, {400, 100, 200, 50}, {100, 250, 200, 50}, {400, 250, 200, 50},
                             {250, 400, 200, 50}};
constexpr int kNone = -1;

class GuiFocusTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        style_.normal.background = SolidTexture(4, 4, {40, 40, 40, 255});
        style_.active.background = SolidTexture(4, 4, {90, 200, 200, 255});
    }

    // The screen up for a frame (a press reaches the buttons a frame has shown), then each key
    // pressed in its own frame with a frame of nothing after it; returns the buttons that reported
    // a press, in order.
    std::vector<int> Keys(const std::vector<KeyCode>& keys, bool focusable = true) {
        std::vector<int> pressed;
        Frame([&] { Screen(focusable, pressed); });
        for (const KeyCode key : keys) {
            script.Press(frame(), key);
            for (int f = 0; f < 2; ++f) Frame([&] { Screen(focusable, pressed); });
        }
        return pressed;
    }
    void Screen(bool focusable, std::vector<int>& pressed) {
        if (focusable) Gui::EnableFocus();
        for (int i = 0; i < 5; ++i)
            if (Gui::Button(kButtons[i], "b", &style_)) pressed.push_back(i);
    }
    // Which button holds the focus, by its box.
    static int Focused() {
        Rect box;
        if (!Gui::FocusedRect(box)) return kNone;
        for (int i = 0; i < 5; ++i)
            if (box.x == kButtons[i].x && box.y == kButtons[i].y) return i;
        return -2;
    }

    GuiStyle style_;
};

TEST_F(GuiFocusTest, ArrowsAndTheDpadWalkToTheNearestButtonThatWayAndReturnOrAPressesIt) {
    using K = KeyCode;
    const KeyCode padDown = PadButtonKey(PadButton::DPadDown), padRight = PadButtonKey(PadButton::DPadRight),
                  padA = PadButtonKey(PadButton::A);
    const struct {
        const char*          what;
        std::vector<KeyCode> keys;
        int                  focused;
        std::vector<int>     pressed;
    } cases[] = {
        {"the first press focuses the first button", {K::DownArrow}, 0, {}},
        {"any direction does", {K::LeftArrow}, 0, {}},
        {"right to the row's neighbour", {K::DownArrow, K::RightArrow}, 1, {}},
        {"down the column", {K::DownArrow, K::DownArrow}, 2, {}},
        {"down from the grid to the button under it", {K::DownArrow, K::RightArrow, K::DownArrow, K::DownArrow}, 4, {}},
        {"nothing that way keeps the focus", {K::DownArrow, K::UpArrow, K::LeftArrow}, 0, {}},
        {"up from the bottom to the nearer column", {K::DownArrow, K::DownArrow, K::DownArrow, K::UpArrow}, 2, {}},
        {"Return presses the focused button once", {K::DownArrow, K::DownArrow, K::Return}, 2, {2}},
        {"the pad alone", {padDown, padRight, padDown, padA}, 3, {3}},
        {"Return with nothing focused presses nothing", {K::Return}, kNone, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Gui::ClearFocus();
        EXPECT_EQ(Keys(c.keys), c.pressed);
        EXPECT_EQ(Focused(), c.focused);
    }
}

TEST_F(GuiFocusTest, AScreenThatDoesNotAskKeepsItsKeysAndAPointerPressClearsTheFocus) {
    EXPECT_EQ(Keys({KeyCode::DownArrow, KeyCode::Return}, false), std::vector<int>{});
    EXPECT_EQ(Focused(), kNone) << "no focus on a screen that does not ask";

    Keys({KeyCode::DownArrow});
    ASSERT_EQ(Focused(), 0);
    script.SetMouse(frame(), ScreenPoint({700.0f, 550.0f}));
    script.Press(frame(), KeyCode::Mouse0);
    std::vector<int> pressed;
    for (int f = 0; f < 2; ++f) Frame([&] { Screen(true, pressed); });
    EXPECT_EQ(Focused(), kNone);
    EXPECT_EQ(Keys({KeyCode::Return}), std::vector<int>{}) << "Return then presses nothing";
}

// The focused button draws in its active look over a halo of that shape, a little larger.
TEST_F(GuiFocusTest, TheFocusedButtonShowsItsActiveLookOverAHalo) {
    const auto quadsWith = [](const GuiDrawList& list, const Texture* texture) {
        int n = 0;
        for (const GuiDrawCommand& c : list.commands)
            if (c.texture == texture) n += static_cast<int>(c.indexCount / 6);
        return n;
    };
    std::vector<int> pressed;
    const GuiDrawList& before = Frame([&] { Screen(true, pressed); });
    EXPECT_EQ(quadsWith(before, style_.active.background.get()), 0);
    EXPECT_EQ(Bounds(before.vertices).x, kButtons[0].x) << "nothing outside the buttons";
    Keys({KeyCode::DownArrow});
    const GuiDrawList& after = Frame([&] { Screen(true, pressed); });
    // A nine-slice is up to nine quads: the halo and the button each draw at least one.
    EXPECT_GE(quadsWith(after, style_.active.background.get()), 2);
    const Rect drawn = Bounds(after.vertices);
    EXPECT_LT(drawn.x, kButtons[0].x) << "the halo reaches past the focused button";
    EXPECT_LT(drawn.y, kButtons[0].y);
}

}  // namespace
}  // namespace engine
