/*
 * Drives toggles, sliders and text fields through direct calls and through simulated clicks, keys
 * and typing, and checks their values and change reports. Controls are laid out on a canvas at
 * fixed pixel positions, so the click coordinates decide which control is hit and where. A frame
 * is run after building the layout and before the first click, and simulated keys and text take
 * effect as further frames run. Focus and selection carry over from one step to the next, so the
 * order of the steps matters.
 */
#include "UIFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {
namespace {

using UIControlsTest = UITest;

// Setting what a control already holds reports nothing; a real change reports once, with the new value.
TEST_F(UIControlsTest, SettingTheValueAControlAlreadyHoldsReportsNoChange) {
    Object* canvas = MakeCanvas();
    auto*   toggle = MakeImage(canvas, "toggle", {0, 0, 50, 50})->GetObject()->AddComponent<Toggle>();
    auto*   slider = MakeImage(canvas, "slider", {0, 100, 200, 20})->GetObject()->AddComponent<Slider>();
    auto*   field  = MakeImage(canvas, "field", {0, 200, 200, 30})->GetObject()->AddComponent<InputField>();
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<std::string> reports;
    toggle->onValueChanged.Add(this, [&](bool on) { reports.push_back(on ? "on" : "off"); });
    // Multiplying by 10 keeps one decimal in the integer text: 2.5 is reported as "25" and 10 as
    // "100".
    slider->onValueChanged.Add(this, [&](float v) { reports.push_back(std::to_string(static_cast<int>(v * 10))); });
    field->onValueChanged.Add(this, [&](const std::string& t) { reports.push_back("'" + t + "'"); });
    struct Step {
        const char*              name;
        std::function<void()>    apply;
        std::vector<std::string> reported;
    };
    // The steps share the three controls and run in order, so each expectation depends on the
    // values left by the steps before it. Moving or removing one can change what later ones should
    // report.
    const Step steps[] = {
        {"toggle off again", [&] { toggle->SetIsOn(false); }, {}},
        {"toggle on", [&] { toggle->SetIsOn(true); }, {"on"}},
        {"toggle on again", [&] { toggle->SetIsOn(true); }, {}},
        {"toggle off silently", [&] { toggle->SetIsOnWithoutNotify(false); }, {}},
        {"slider to 2.5", [&] { slider->SetValue(2.5f); }, {"25"}},
        {"slider to 2.5 again", [&] { slider->SetValue(2.5f); }, {}},
        {"slider past its end", [&] { slider->SetValue(99.0f); }, {"100"}},
        {"slider past its end again: clamped to what it holds", [&] { slider->SetValue(50.0f); }, {}},
        {"whole numbers round 3.4 to 3", [&] { slider->wholeNumbers = true; slider->SetValue(3.4f); }, {"30"}},
        {"3.2 rounds to the 3 it holds", [&] { slider->SetValue(3.2f); }, {}},
        {"slider silently", [&] { slider->SetValueWithoutNotify(7.0f); }, {}},
        {"field text", [&] { field->SetText("abc"); }, {"'abc'"}},
        {"field same text", [&] { field->SetText("abc"); }, {}},
        {"field silently", [&] { field->SetTextWithoutNotify("xyz"); }, {}},
    };
    for (const Step& step : steps) {
        reports.clear();
        step.apply();
        EXPECT_EQ(reports, step.reported) << step.name;
    }
    // The silent setters reported nothing but must still have stored their values.
    EXPECT_EQ(slider->value(), 7.0f);
    EXPECT_EQ(field->text(), "xyz");
}

TEST_F(UIControlsTest, AToggleGroupKeepsOneOnUnlessItMaySwitchOff) {
    Object* canvas = MakeCanvas();
    auto*   group  = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // The toggles stand at x = 0, 100 and 200 and are 80 wide, so a click at x = 20 meets the
        // first and one at x = 120 the second.
        auto* t = MakeImage(canvas, "t" + std::to_string(i), {100.0f * i, 0, 80, 80})->GetObject()->AddComponent<Toggle>();
        t->SetGroup(group);
        toggles.push_back(t);
    }
    RunFrames(1);
    Click({20, 20});
    Click({120, 20});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(group->ActiveToggle(), toggles[1]);
    // Without the group this click would switch the toggle off.
    Click({120, 20});
    EXPECT_TRUE(toggles[1]->isOn()) << "the one that is on stays on";
    group->allowSwitchOff = true;
    Click({120, 20});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UIControlsTest, ASliderFollowsThePointerAndItsOwnAxisKeys) {
    Object*        canvas = MakeCanvas();
    RectTransform& area   = Child(canvas, "slider", {100, 100, 400, 20});
    auto*          slider = area.GetObject()->AddComponent<Slider>();
    area.GetObject()->AddComponent<Image>();
    // Its rectangle starts out empty, as the slider sizes it through fillRect.
    RectTransform& fill   = Child(area.GetObject(), "fill", {});
    slider->fillRect      = &fill;
    slider->minValue      = 0;
    slider->maxValue      = 100;
    RunFrames(1);
    Click({200, 110});
    // The slider spans x = 100 to 500, so the click lies (200 - 100) / 400 = 0.25 of the way
    // along, which is 25 in a range of 0 to 100.
    EXPECT_NEAR(slider->value(), 25.0f, 0.01f);
    RunFrames(1);
    // A quarter of the 400 pixel width. The extra frame lets the layout take up the new value.
    EXPECT_NEAR(fill.screenRect().width, 100.0f, 0.01f) << "the fill covers the value";
    // The click has also selected the slider, which is why the arrow key reaches it: 25 + 10 = 35.
    Press(KeyCode::RightArrow);
    RunFrames(2);
    EXPECT_NEAR(slider->value(), 35.0f, 0.01f) << "a tenth of the range";
    slider->direction = Slider::Direction::RightToLeft;
    Click({200, 110});
    // The same spot now counts from the right edge: 1 - 0.25 = 0.75.
    EXPECT_NEAR(slider->value(), 75.0f, 0.01f);
}

// Each case starts editing "hello" (all selected, the caret at the end), types and presses keys.
TEST_F(UIControlsTest, TheInputFieldsEditingKeys) {
    // One input step: a key, possibly with Shift, or some typed text. The defaults stand for no
    // input, so a case names just what it uses.
    struct Action {
        KeyCode     key   = KeyCode::None;
        bool        shift = false;
        const char* typed = "";
    };
    // The caret is the moving end of the selection and the anchor the fixed one; they are equal
    // when nothing is selected. Two Shift+Left from the end of "hello" leave the caret at 3 and
    // the anchor at 5.
    struct Case {
        const char*         name;
        std::vector<Action> actions;
        const char*         text;
        int                 caret, anchor;
    };
    // In the Shift+Home case, End and Left put the caret at 4, Shift+Home selects "hell", and
    // typing "J" replaces it to give "Jo" with the caret at 1. In the UTF-8 case, Left steps over
    // both bytes of the last character, so Backspace removes the "o" before it.
    const Case cases[] = {
        {"typing replaces the selection", {{.typed = "bye"}}, "bye", 3, 3},
        {"End then typing appends", {{KeyCode::End}, {.typed = "!"}}, "hello!", 6, 6},
        {"Home then typing prepends", {{KeyCode::Home}, {.typed = "oh "}}, "oh hello", 3, 3},
        {"Backspace deletes the selection", {{KeyCode::Backspace}}, "", 0, 0},
        {"Backspace after End deletes one", {{KeyCode::End}, {KeyCode::Backspace}}, "hell", 4, 4},
        {"Delete at Home deletes one", {{KeyCode::Home}, {KeyCode::Delete}}, "ello", 0, 0},
        {"Delete at the end does nothing", {{KeyCode::End}, {KeyCode::Delete}}, "hello", 5, 5},
        {"Left collapses to the selection's start", {{KeyCode::LeftArrow}}, "hello", 0, 0},
        {"Shift+Left selects backwards", {{KeyCode::End}, {KeyCode::LeftArrow, true}, {KeyCode::LeftArrow, true}}, "hello", 3, 5},
        {"Shift+Home selects to the start, typing replaces", {{KeyCode::End}, {KeyCode::LeftArrow}, {KeyCode::Home, true}, {.typed = "J"}},
         "Jo", 1, 1},
        {"control characters are dropped", {{KeyCode::End}, {.typed = "a\tb\n"}}, "helloab", 7, 7},
        {"UTF-8 moves by code point", {{KeyCode::End}, {.typed = "\xC3\xA9"}, {KeyCode::LeftArrow}, {KeyCode::Backspace}},
         "hell\xC3\xA9", 4, 4},
    };
    Object* canvas = MakeCanvas();
    auto*   field  = MakeImage(canvas, "field", {100, 100, 300, 40})->GetObject()->AddComponent<InputField>();
    field->textComponent = MakeText(field->GetObject(), "text", {0, 0, 300, 40}, "");
    RunFrames(1);
    for (const Case& c : cases) {
        // The text has to be in place before editing starts, because starting selects what is
        // there.
        field->SetText("hello");
        field->ActivateInputField();
        for (const Action& a : c.actions) {
            if (a.key != KeyCode::None) Press(a.key);
            // Shift is queued before any frame runs, so the field sees it together with the key.
            if (a.shift) Press(KeyCode::LeftShift);
            if (a.typed[0] != '\0') input_.Type(NextFrame(), a.typed);
            RunFrames(2);
        }
        EXPECT_EQ(field->text(), c.text) << c.name;
        EXPECT_EQ(field->caretPosition(), c.caret) << c.name;
        EXPECT_EQ(field->selectionAnchor(), c.anchor) << c.name;
        EXPECT_EQ(field->textComponent->text(), c.text) << c.name << ": the text component shows it";
        // Ends editing so that the next case starts with a fresh selection and no caret left over
        // from this one.
        field->DeactivateInputField();
        RunFrames(1);
    }
}

TEST_F(UIControlsTest, ReturnEndsEditingEscapeRestoresAndTheLimitHolds) {
    Object* canvas = MakeCanvas();
    auto*   field  = MakeImage(canvas, "field", {100, 100, 300, 40})->GetObject()->AddComponent<InputField>();
    field->textComponent  = MakeText(field->GetObject(), "text", {0, 0, 300, 40}, "");
    field->characterLimit = 5;
    std::vector<std::string> ended;
    field->onEndEdit.Add(this, [&](const std::string& t) { ended.push_back(t); });
    RunFrames(1);
    Click({200, 120});
    EXPECT_TRUE(field->isFocused()) << "a click starts editing";
    EXPECT_TRUE(Input::textInputActive());
    input_.Type(NextFrame(), "abcdefgh");
    RunFrames(1);
    // Eight characters arrive at once and the first five are kept, so the limit cuts the input and
    // does not reject it whole.
    EXPECT_EQ(field->text(), "abcde") << "up to the limit";
    Press(KeyCode::Return);
    RunFrames(3);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::textInputActive());
    EXPECT_EQ(ended, std::vector<std::string>{"abcde"});
    // Focus and selection are separate: Return gives up the keyboard but leaves the field
    // selected, which the next step relies on.
    EXPECT_EQ(EventSystem::Current()->currentSelectedGameObject(), field->GetObject()) << "still selected";

    Press(KeyCode::Return);
    RunFrames(2);
    EXPECT_TRUE(field->isFocused()) << "Submit on the selected field edits it again";
    input_.Type(NextFrame(), "zz");
    RunFrames(1);
    Press(KeyCode::Escape);
    RunFrames(2);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "abcde") << "Escape goes back to the text editing began with";

    // Started by a call this time, so the click that follows tests nothing but the loss of focus.
    field->ActivateInputField();
    RunFrames(1);
    Click({700, 500});
    EXPECT_FALSE(field->isFocused()) << "a press elsewhere ends editing";
    // With no field being edited, typed text must not reach the one that was.
    input_.Type(NextFrame(), "ignored");
    RunFrames(1);
    EXPECT_EQ(field->text(), "abcde");
}

}  // namespace
}  // namespace engine::ui
