/*
 * Drives keyboard and pad navigation between buttons and checks which one ends up selected. The
 * fixture builds the grid, records submits by button name and runs one frame before the test body
 * starts. A test then sets a starting selection, scripts input for coming frames, runs those
 * frames and reads the selection back from the current EventSystem. Selection is state that
 * outlasts a step, so most steps select their starting button again before sending a key.
 */
#include "UIFixture.h"

#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"

#include <map>
#include <vector>

namespace engine::ui {
namespace {

// A 3 x 3 grid of buttons named by row and column ("b11" is the centre), 100 px cells 20 px apart.
class UINavigationTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas_ = MakeCanvas();
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                const std::string name = "b" + std::to_string(row) + std::to_string(column);
                Button*           b    = MakeButton(canvas_, name, {100.0f + 120.0f * column, 100.0f + 120.0f * row, 100, 100});
                // The name is captured by copy, since the loop variable is gone by the time a
                // click runs the callback.
                b->onClick.Add(this, [this, name] { submitted.push_back(name); });
                buttons[name] = b;
            }
        RunFrames(1);
    }

    // The empty string stands for no selection, so tests can compare against a name in both cases.
    std::string Selected() const {
        Object* o = EventSystem::Current()->currentSelectedGameObject();
        return o != nullptr ? o->name() : "";
    }
    // Scripts the press first and then runs two frames, so the effect can be read as soon as this
    // returns.
    void Key(KeyCode key) {
        Press(key);
        RunFrames(2);
    }

    Object*                        canvas_ = nullptr;
    std::map<std::string, Button*> buttons;
    std::vector<std::string>       submitted;
};

TEST_F(UINavigationTest, DirectionsMoveToTheNearestNeighbourOnTheGrid) {
    struct Case {
        const char* from;
        KeyCode     key;
        const char* to;
    };
    // Besides the plain moves out of the centre, the rows cover the border: up from b00 and right
    // from b22 have no neighbour, so the selection must stay rather than wrap round.
    const Case cases[] = {
        {"b11", KeyCode::UpArrow, "b01"},    {"b11", KeyCode::DownArrow, "b21"},  {"b11", KeyCode::LeftArrow, "b10"},
        {"b11", KeyCode::RightArrow, "b12"}, {"b00", KeyCode::RightArrow, "b01"}, {"b00", KeyCode::DownArrow, "b10"},
        {"b00", KeyCode::UpArrow, "b00"},    {"b22", KeyCode::RightArrow, "b22"}, {"b20", KeyCode::UpArrow, "b10"},
    };
    for (const Case& c : cases) {
        buttons[c.from]->Select();
        Key(c.key);
        EXPECT_EQ(Selected(), c.to) << c.from << " " << KeyCodeName(c.key);
    }
}

TEST_F(UINavigationTest, ThePadsDpadAndStickNavigateThroughTheAxes) {
    // Axes are shared static state, so the one defined here is cleared again at the end. The
    // checks in between are EXPECTs, which let the test run on to that line even when one fails.
    Input::DefineAxis({.name = "Horizontal", .positiveKey = KeyCode::RightArrow, .negativeKey = KeyCode::LeftArrow,
                       .padAxis = InputState::LeftStickX});
    buttons["b11"]->Select();
    input_.SetPadAxis(NextFrame(), NextFrame(), InputState::LeftStickX, 0.9f);
    RunFrames(2);
    EXPECT_EQ(Selected(), "b12");
    // The axis above names only the arrow keys and the left stick, yet this button has to move the
    // selection left as well.
    input_.Press(NextFrame(), KeyCode::JoystickButton12);  // d-pad left
    RunFrames(2);
    EXPECT_EQ(Selected(), "b11");
    Input::ClearAxes();
}

TEST_F(UINavigationTest, SkippingUnavailableNeighboursAndExplicitLinks) {
    buttons["b12"]->SetInteractable(false);
    buttons["b01"]->GetObject()->SetActive(false);
    buttons["b11"]->Select();
    Key(KeyCode::RightArrow);
    // From b11, centred at (270, 270), both b02 at (390, 150) and b22 at (390, 390) lie 120 px
    // right and 120 px off the row. The tie has to go to b02.
    EXPECT_EQ(Selected(), "b02") << "the next one that is interactable, though higher up";
    buttons["b11"]->Select();
    Key(KeyCode::UpArrow);
    // b00 and b02 are equally far to either side of the missing b01, so either answer is accepted.
    EXPECT_TRUE(Selected() == "b00" || Selected() == "b02") << "past the inactive one: " << Selected();

    // Taken by reference: the later changes of mode act on the button itself.
    auto& nav        = buttons["b11"]->navigation;
    nav.mode         = Selectable::Navigation::Mode::Explicit;
    nav.selectOnDown = buttons["b00"];
    buttons["b11"]->Select();
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), "b00");
    buttons["b11"]->Select();
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(Selected(), "b11") << "no explicit link that way: it stays";
    nav.mode = Selectable::Navigation::Mode::None;
    // No new Select is needed, because the previous step left b11 selected.
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), "b11");
}

TEST_F(UINavigationTest, TheFirstDirectionSelectsAndSubmitPressesTheSelection) {
    EXPECT_EQ(Selected(), "");
    Key(KeyCode::Return);
    EXPECT_TRUE(submitted.empty()) << "nothing selected yet";
    EventSystem::Current()->firstSelectedGameObject = buttons["b11"]->GetObject();
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), "b11") << "the first press selects, it does not move yet";
    // Each key has to submit exactly once, which gives three entries; a key that fired on both
    // frames run by Key would add a fourth.
    for (const KeyCode submit : {KeyCode::Return, KeyCode::Space, KeyCode::JoystickButton0}) Key(submit);
    EXPECT_EQ(submitted, (std::vector<std::string>{"b11", "b11", "b11"}));
    Key(KeyCode::Escape);
    EXPECT_EQ(submitted.size(), 3u) << "Cancel is not Submit";
}

TEST_F(UINavigationTest, AHeldDirectionRepeatsAfterADelay) {
    buttons["b00"]->Select();
    // Held for 0.5 s + 0.12 s: the first move at once, the repeat at 0.5 s, the next at 0.62 s.
    const int frames = static_cast<int>((EventSystem::repeatDelay + EventSystem::repeatInterval) * 60.0f) + 2;
    // Ten frames at 60 per second are about 0.17 s, well short of the 0.5 s repeat delay.
    Hold(KeyCode::RightArrow, 10);
    RunFrames(10);
    EXPECT_EQ(Selected(), "b01") << "a short hold moves once";
    RunFrames(1);
    buttons["b00"]->Select();
    // With the delays above this is int(0.62 * 60) + 2 = 39 frames. The selection goes b00 to b10
    // at once and to b20 at 0.5 s; the move at 0.62 s finds no lower row.
    Hold(KeyCode::DownArrow, frames);
    RunFrames(frames);
    EXPECT_EQ(Selected(), "b20") << "moved, repeated once, and stopped at the edge";
}

TEST_F(UINavigationTest, TheSelectionIsHighlightedAndFollowsThePointer) {
    // The count has to be taken while nothing is selected, as the frame's bars are measured
    // against it.
    const size_t unselected = canvas_->GetComponent<Canvas>()->quadCount();
    buttons["b11"]->Select();
    RunFrames(1);
    EXPECT_EQ(canvas_->GetComponent<Canvas>()->quadCount(), unselected + 4) << "the selection frame's four bars";
    Image* centre = buttons["b11"]->GetObject()->GetComponent<Image>();
    EXPECT_EQ(centre->tint(), buttons["b11"]->colors.selectedColor);
    EXPECT_NE(centre->tint(), buttons["b11"]->colors.normalColor) << "the selection must be visible";
    // Inside b00, which covers 100 to 200 on both axes.
    Click({150, 150});
    EXPECT_EQ(Selected(), "b00") << "a press selects what it presses";
    EXPECT_EQ(centre->tint(), buttons["b11"]->colors.normalColor);
    Click({20, 20});
    EXPECT_EQ(Selected(), "") << "a press on nothing clears the selection";
}

}  // namespace
}  // namespace engine::ui
