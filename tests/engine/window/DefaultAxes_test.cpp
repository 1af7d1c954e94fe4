/*
 * Pins down which physical inputs move which of the default named axes. The fixture rebuilds the
 * axis table for a test, and a table of cases then plays one scripted input at a time through
 * Input and reads back the raw value of the listed axes. Input and its axes are static state, so
 * they are cleaned before and after a test. The numbering of pad buttons is checked separately,
 * because the cases refer to pad buttons by their key codes.
 */
#include "engine/window/DefaultAxes.h"

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/PadButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine {
namespace {

// The names read back for each case. An axis left out of this list would go unchecked, so a new
// default axis belongs here as well.
constexpr const char* axisNames[] = {"Horizontal", "Vertical", "Joy3", "Joy4", "Joy7", "Joy8", "Fire1",
                                     "Fire2", "Fire3", "Jump", "Phaze", "Submit", "Cancel"};

class DefaultAxesTest : public ::testing::Test {
protected:
    // The table is emptied before the defaults are defined, so that axes left by an earlier test
    // cannot add to the results.
    void SetUp() override {
        Input::Reset();
        Input::ClearAxes();
        DefineDefaultAxes();
    }
    void TearDown() override {
        Input::Reset();
        Input::ClearAxes();
    }
};

// The numbers game code and settings see: A, B, X, Y, Back, Start come first.
TEST(PadButtonTest, NumberingIsTheDocumentedOne) {
    EXPECT_EQ(PadButtonKey(PadButton::A), KeyCode::JoystickButton0);
    EXPECT_EQ(PadButtonKey(PadButton::Y), KeyCode::JoystickButton3);
    EXPECT_EQ(PadButtonKey(PadButton::Back), KeyCode::JoystickButton4);
    EXPECT_EQ(PadButtonKey(PadButton::Start), KeyCode::JoystickButton5);
    EXPECT_EQ(PadButtonKey(PadButton::DPadUp), KeyCode::JoystickButton10);
    EXPECT_EQ(PadButtonKey(PadButton::Paddle4), KeyCode::JoystickButton19);
}

// Each input moves exactly the axes it names and no other.
TEST_F(DefaultAxesTest, EachInputDrivesItsAxes) {
    struct Case {
        // Printed with the axis name when a check fails, to tell which case it was.
        const char*                               what;
        std::function<void(ScriptedInput&)>       apply;
        std::vector<std::pair<const char*, float>> expected;  // the axes that move, and their raw value
    };
    // Both helpers return a lambda that holds its arguments by copy, as it is run later, in the
    // loop over the cases. Frame 0 is the one frame that loop plays.
    const auto key = [](KeyCode code) { return [code](ScriptedInput& script) { script.Press(0, code); }; };
    const auto pad = [](int axis, float value) {
        return [axis, value](ScriptedInput& script) { script.SetPadAxis(0, 0, axis, value); };
    };
    // A row lists only the axes that move; pad B, for instance, drives both Fire2 and Cancel. The
    // stick at 0.12 has to read as zero, while 0.3 and -0.4 come through unchanged, so the dead
    // zone cuts small values off without rescaling the rest.
    const Case cases[] = {
        {"nothing", [](ScriptedInput&) {}, {}},
        {"Space", key(KeyCode::Space), {{"Jump", 1.0f}}},
        {"LeftArrow", key(KeyCode::LeftArrow), {{"Horizontal", -1.0f}}},
        {"RightArrow", key(KeyCode::RightArrow), {{"Horizontal", 1.0f}}},
        {"UpArrow", key(KeyCode::UpArrow), {{"Vertical", 1.0f}}},
        {"DownArrow", key(KeyCode::DownArrow), {{"Vertical", -1.0f}}},
        {"A (arrows only)", key(KeyCode::A), {}},
        {"D (arrows only)", key(KeyCode::D), {}},
        {"LeftControl", key(KeyCode::LeftControl), {{"Fire1", 1.0f}}},
        {"RightControl", key(KeyCode::RightControl), {{"Fire1", 1.0f}}},
        {"Tab", key(KeyCode::Tab), {{"Phaze", 1.0f}}},
        {"Return (accept only)", key(KeyCode::Return), {}},
        {"Escape", key(KeyCode::Escape), {{"Cancel", 1.0f}}},
        {"pad A", key(KeyCode::JoystickButton0), {{"Fire1", 1.0f}}},
        {"pad B", key(KeyCode::JoystickButton1), {{"Fire2", 1.0f}, {"Cancel", 1.0f}}},
        {"pad X", key(KeyCode::JoystickButton2), {{"Fire3", 1.0f}}},
        {"pad Y", key(KeyCode::JoystickButton3), {{"Jump", 1.0f}}},
        {"pad Back", key(KeyCode::JoystickButton4), {{"Cancel", 1.0f}}},
        {"pad Start", key(KeyCode::JoystickButton5), {{"Submit", 1.0f}}},
        {"left stick x", pad(InputState::LeftStickX, -0.4f), {{"Horizontal", -0.4f}}},
        {"left stick y", pad(InputState::LeftStickY, 0.6f), {{"Vertical", 0.6f}}},
        {"d-pad x", pad(InputState::DPadX, 1.0f), {{"Horizontal", 1.0f}}},
        {"d-pad up button", key(KeyCode::JoystickButton10), {{"Vertical", 1.0f}}},
        {"d-pad down button", key(KeyCode::JoystickButton11), {{"Vertical", -1.0f}}},
        {"d-pad left button", key(KeyCode::JoystickButton12), {{"Horizontal", -1.0f}}},
        {"d-pad right button", key(KeyCode::JoystickButton13), {{"Horizontal", 1.0f}}},
        {"left stick resting off centre", pad(InputState::LeftStickX, 0.12f), {}},
        {"d-pad y", pad(InputState::DPadY, -1.0f), {{"Vertical", -1.0f}}},
        {"right stick x", pad(InputState::RightStickX, 0.3f), {{"Joy3", 0.3f}}},
        {"right stick y", pad(InputState::RightStickY, -0.8f), {{"Joy4", -0.8f}}},
        {"left trigger", pad(InputState::LeftTrigger, 0.25f), {{"Joy7", 0.25f}}},
        {"right trigger", pad(InputState::RightTrigger, 0.7f), {{"Joy8", 0.7f}}},
    };
    for (const Case& c : cases) {
        // A new script and a reset keep one case's keys from being held in the next. The axes are
        // defined once, in SetUp, and must survive this reset.
        ScriptedInput script;
        c.apply(script);
        Input::Reset();
        // Input is given the script's address, so the script has to stay alive while the frame is
        // read.
        Input::SetBackend(&script);
        Input::BeginFrame(0);
        for (const char* name : axisNames) {
            // Zero unless the case names the axis, which is what catches an input that also moves
            // an axis it should not.
            float expected = 0.0f;
            for (const auto& [axis, value] : c.expected) {
                // Converted to a string so that the text is compared and not the two pointers.
                if (std::string(axis) == name) expected = value;
            }
            EXPECT_FLOAT_EQ(Input::GetAxisRaw(name), expected) << c.what << ": " << name;
        }
    }
}

}  // namespace
}  // namespace engine
