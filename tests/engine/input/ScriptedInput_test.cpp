/*
 * Checks ScriptedInput as a backend by itself: which keys, axes, touches and pads a script reports
 * in a given frame, and how Parse turns a list of FRAME:KEY items into such a script. The tests
 * poll it through PollFrame without going through Input, so they see what is held in a frame and
 * no edges. A script is read by frame number and not used up, so the same object can be polled
 * again, also for earlier frames.
 */
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Lies past the last frame used in the key tables, 9, so a key held too long shows up.
constexpr long lastFrameChecked = 12;

// The state is new each time, so nothing from a frame polled earlier can hide a value that Poll
// fails to set.
InputState PollFrame(ScriptedInput& input, long frame) {
    InputState state;
    input.Poll(frame, state);
    return state;
}

std::vector<long> FramesHeld(ScriptedInput& input, KeyCode key) {
    std::vector<long> frames;
    for (long frame = 0; frame <= lastFrameChecked; ++frame) {
        if (PollFrame(input, frame).Held(key)) frames.push_back(frame);
    }
    return frames;
}

TEST(ScriptedInputParse, PressesAndHoldsHoldTheirFrames) {
    // A blank list is accepted and adds nothing. A space after a comma is skipped, and both ends
    // of a range count, so 2-4 holds frames 2, 3 and 4 while 7-7 is one frame. The Pad names are
    // further spellings of JoystickButton codes, such as PadA for JoystickButton0.
    const struct {
        const char*       list;
        KeyCode           key;
        std::vector<long> frames;
    } cases[] = {
        {"", KeyCode::Space, {}},
        {"  ", KeyCode::Space, {}},
        {"3:Space", KeyCode::Space, {3}},
        {"0:Return", KeyCode::Return, {0}},
        {"2-4:A", KeyCode::A, {2, 3, 4}},
        {"7-7:Tab", KeyCode::Tab, {7}},
        {"1:UpArrow, 5-6:LeftControl", KeyCode::LeftControl, {5, 6}},
        {"1:F1,3:F1,8-9:F1", KeyCode::F1, {1, 3, 8, 9}},
        {"2:JoystickButton3", KeyCode::JoystickButton3, {2}},
        {"4-5:Mouse0", KeyCode::Mouse0, {4, 5}},
        {"1:PadA", KeyCode::JoystickButton0, {1}},
        {"2-3:PadStart", KeyCode::JoystickButton5, {2, 3}},
        {"6:PadDPadUp,7:PadDPadDown", KeyCode::JoystickButton11, {7}},
        {"8:PadDPadRight", KeyCode::JoystickButton13, {8}},
        {"9:PadPaddle4", KeyCode::JoystickButton19, {9}},
    };
    for (const auto& c : cases) {
        ScriptedInput input;
        std::string   error;
        ASSERT_TRUE(ScriptedInput::Parse(c.list, input, error)) << c.list << ": " << error;
        EXPECT_EQ(FramesHeld(input, c.key), c.frames) << c.list;
    }
}

TEST(ScriptedInputParse, BadItemsAreNamedInTheError) {
    const std::string shape = "expected FRAME:KEY or FROM-TO:KEY";
    // The key is judged before the frame: 'x:Foo' is wrong in both and reports the key. The frame
    // part is quoted whole, even where it holds stray dashes, and a number too large for long is
    // an error instead of wrapping. A trailing or doubled comma makes an empty item, which is
    // rejected although an empty list is not. A deflection of 0 is outside (0, 1], while Pads
    // allows 0.
    const struct {
        const char* list;
        std::string error;
    } cases[] = {
        {"x:Foo", "bad --keys item 'x:Foo': unknown key 'Foo'"},
        {"1:A,2:space", "bad --keys item '2:space': unknown key 'space'"},
        {"1:None", "bad --keys item '1:None': unknown key 'None'"},
        {"5:", "bad --keys item '5:': unknown key ''"},
        {"5", "bad --keys item '5': " + shape},
        {"1:A,,2:B", "bad --keys item '': " + shape},
        {"1:A,", "bad --keys item '': " + shape},
        {"x:A", "bad --keys item 'x:A': bad frame 'x' (" + shape + ")"},
        {":A", "bad --keys item ':A': bad frame '' (" + shape + ")"},
        {"-3:A", "bad --keys item '-3:A': bad frame '-3' (" + shape + ")"},
        {"3-:A", "bad --keys item '3-:A': bad frame '3-' (" + shape + ")"},
        {"1-2-3:A", "bad --keys item '1-2-3:A': bad frame '1-2-3' (" + shape + ")"},
        {"+4:A", "bad --keys item '+4:A': bad frame '+4' (" + shape + ")"},
        {"99999999999999999999:A", "bad --keys item '99999999999999999999:A': bad frame '99999999999999999999' (" + shape + ")"},
        {"9-3:A", "bad --keys item '9-3:A': frame range ends before it starts"},
        {"1:Pada", "bad --keys item '1:Pada': unknown key 'Pada'"},
        {"1:Pad", "bad --keys item '1:Pad': unknown key 'Pad'"},
        {"1:PadDPad", "bad --keys item '1:PadDPad': unknown key 'PadDPad'"},
        {"1:LeftStickUp=0", "bad --keys item '1:LeftStickUp=0': bad deflection '0' (expected LeftStickUp=V with V in (0, 1])"},
        {"1:LeftStickUp=1.5", "bad --keys item '1:LeftStickUp=1.5': bad deflection '1.5' (expected LeftStickUp=V with V in (0, 1])"},
        {"1:LeftStickUp=", "bad --keys item '1:LeftStickUp=': bad deflection '' (expected LeftStickUp=V with V in (0, 1])"},
        {"1:LeftStickUp=x", "bad --keys item '1:LeftStickUp=x': bad deflection 'x' (expected LeftStickUp=V with V in (0, 1])"},
        {"1:Stick", "bad --keys item '1:Stick': unknown key 'Stick'"},
        {"1:Pads=9", "bad --keys item '1:Pads=9': expected Pads=N with N 0..8"},
        {"1:Pads", "bad --keys item '1:Pads': expected Pads=N with N 0..8"},
        {"1:Pads=-1", "bad --keys item '1:Pads=-1': expected Pads=N with N 0..8"},
        {"1:A=1", "bad --keys item '1:A=1': unknown key 'A=1'"},
    };
    for (const auto& c : cases) {
        ScriptedInput input;
        std::string   error;
        EXPECT_FALSE(ScriptedInput::Parse(c.list, input, error)) << c.list;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ScriptedInputParse, FailureLeavesTheScriptUnchangedAndSuccessAdds) {
    ScriptedInput input;
    input.Press(0, KeyCode::B);
    std::string error;
    // The item '1:A' is valid by itself, but the later bad item rejects the whole list, so no A is
    // stored. The second Parse then adds to the script, and the B put in beforehand stays.
    ASSERT_FALSE(ScriptedInput::Parse("1:A,2:Foo", input, error));
    EXPECT_TRUE(FramesHeld(input, KeyCode::A).empty());
    ASSERT_TRUE(ScriptedInput::Parse("1:A", input, error));
    EXPECT_EQ(FramesHeld(input, KeyCode::A), std::vector<long>{1});
    EXPECT_EQ(FramesHeld(input, KeyCode::B), std::vector<long>{0});
}

TEST(ScriptedInputParse, SticksAndTriggersArePushedDuringTheirFrames) {
    // Up is positive and down negative on the Y axes, and without '=V' the push is full, 1 or -1.
    // Frames 1 and 4 are the neighbours of the span and must read exactly 0.
    const struct {
        const char* list;
        int         axis;
        float       during;  // frames 2..3; 0 before and after
    } cases[] = {
        {"2-3:LeftStickUp", InputState::LeftStickY, 1.0f},
        {"2-3:LeftStickDown", InputState::LeftStickY, -1.0f},
        {"2-3:LeftStickLeft", InputState::LeftStickX, -1.0f},
        {"2-3:LeftStickRight=0.3", InputState::LeftStickX, 0.3f},
        {"2-3:RightStickUp=0.25", InputState::RightStickY, 0.25f},
        {"2-3:RightStickLeft", InputState::RightStickX, -1.0f},
        {"2-3:LeftTrigger=0.5", InputState::LeftTrigger, 0.5f},
        {"2-3:RightTrigger", InputState::RightTrigger, 1.0f},
    };
    for (const auto& c : cases) {
        ScriptedInput input;
        std::string   error;
        ASSERT_TRUE(ScriptedInput::Parse(c.list, input, error)) << c.list << ": " << error;
        EXPECT_EQ(PollFrame(input, 1).padAxes[c.axis], 0.0f) << c.list;
        EXPECT_FLOAT_EQ(PollFrame(input, 2).padAxes[c.axis], c.during) << c.list;
        EXPECT_FLOAT_EQ(PollFrame(input, 3).padAxes[c.axis], c.during) << c.list;
        EXPECT_EQ(PollFrame(input, 4).padAxes[c.axis], 0.0f) << c.list;
        // Pushing a stick or trigger does not also hold a key.
        EXPECT_TRUE(PollFrame(input, 2).keys.none()) << c.list;
    }
}

// Unplugging is scripted as the span in which the pad was there ending.
TEST(ScriptedInputParse, PadCountSpansOverrideTheBaseCount) {
    ScriptedInput input;
    std::string   error;
    ASSERT_TRUE(ScriptedInput::Parse("0-9:Pads=2,10-19:Pads=1", input, error)) << error;
    EXPECT_EQ(PollFrame(input, 0).padCount, 2);
    EXPECT_EQ(PollFrame(input, 9).padNames.size(), 2u);
    EXPECT_EQ(PollFrame(input, 10).padCount, 1);
    // No span covers frame 20, so the base count applies, first 0 and then the 3 set below. Frame
    // 5 stays at 2, since a span takes precedence even over a base count set later.
    EXPECT_EQ(PollFrame(input, 20).padCount, 0);
    input.SetPadCount(3);
    EXPECT_EQ(PollFrame(input, 20).padCount, 3);
    EXPECT_EQ(PollFrame(input, 5).padCount, 2);
}

TEST(ScriptedInput, MouseStaysWhereItWasLastSet) {
    ScriptedInput input;
    input.SetMouse(2, {10, 20});
    input.SetMouse(5, {30, 40});
    // Frame 1 lies before the first position and gives (0, 0). A position holds until the next
    // one, so frame 4 still has that of frame 2.
    EXPECT_EQ(PollFrame(input, 1).mousePosition, glm::vec2(0, 0));
    EXPECT_EQ(PollFrame(input, 2).mousePosition, glm::vec2(10, 20));
    EXPECT_EQ(PollFrame(input, 4).mousePosition, glm::vec2(10, 20));
    EXPECT_EQ(PollFrame(input, 5).mousePosition, glm::vec2(30, 40));
    EXPECT_EQ(PollFrame(input, 100).mousePosition, glm::vec2(30, 40));
}

TEST(ScriptedInput, PadAxesHoldTheirSpanClampedAndTheLaterSpanWins) {
    ScriptedInput input;
    input.SetPadAxis(1, 4, InputState::LeftStickX, 0.5f);
    // Added second and so wins in frame 3, clamped from -2 to -1. It does not cut the first span
    // short: frame 4 is back at 0.5.
    input.SetPadAxis(3, 3, InputState::LeftStickX, -2.0f);
    input.SetPadAxis(0, 9, InputState::PadAxisCount, 1.0f);  // no such axis: ignored
    EXPECT_EQ(PollFrame(input, 0).padAxes[InputState::LeftStickX], 0.0f);
    EXPECT_EQ(PollFrame(input, 2).padAxes[InputState::LeftStickX], 0.5f);
    EXPECT_EQ(PollFrame(input, 3).padAxes[InputState::LeftStickX], -1.0f);
    EXPECT_EQ(PollFrame(input, 4).padAxes[InputState::LeftStickX], 0.5f);
    EXPECT_EQ(PollFrame(input, 5).padAxes[InputState::LeftStickX], 0.0f);
}

TEST(ScriptedInput, TouchesAppearInTheirFramesOnly) {
    ScriptedInput input;
    // Tap fills two frames, Began in 3 and Ended in 4.
    input.Tap(3, 7, {100, 50});
    input.AddTouch(4, {2, TouchPhase::Stationary, {5, 5}});
    EXPECT_TRUE(PollFrame(input, 2).touches.empty());
    const InputState began = PollFrame(input, 3);
    ASSERT_EQ(began.touches.size(), 1u);
    EXPECT_EQ(began.touches[0].fingerId, 7);
    EXPECT_EQ(began.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(began.touches[0].position, glm::vec2(100, 50));
    const InputState ended = PollFrame(input, 4);
    ASSERT_EQ(ended.touches.size(), 2u);
    EXPECT_EQ(ended.touches[0].phase, TouchPhase::Ended);  // in the order they were added
    EXPECT_EQ(ended.touches[1].fingerId, 2);
    EXPECT_TRUE(PollFrame(input, 5).touches.empty());
}

TEST(ScriptedInput, DragMovesAlongTheLineBetweenBeganAndEnded) {
    ScriptedInput input;
    // Four steps split the way from (0, 0) to (40, -80) into (10, -20) each, so frame 12 is at
    // (20, -40). The first and last frames carry Began and Ended at the end points, with one touch
    // in each frame.
    input.Drag(10, 14, 1, {0, 0}, {40, -80});
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Moved,
                                 TouchPhase::Ended};
    for (long step = 0; step <= 4; ++step) {
        const InputState state = PollFrame(input, 10 + step);
        ASSERT_EQ(state.touches.size(), 1u) << step;
        EXPECT_EQ(state.touches[0].phase, phases[step]);
        EXPECT_EQ(state.touches[0].position, glm::vec2(10 * step, -20 * step));
    }
    EXPECT_TRUE(PollFrame(input, 15).touches.empty());
}

TEST(ScriptedInput, PadsAreReportedEveryFrame) {
    ScriptedInput input;
    EXPECT_EQ(PollFrame(input, 0).padCount, 0);
    input.SetPadCount(2);
    const InputState two = PollFrame(input, 3);
    EXPECT_EQ(two.padCount, 2);
    EXPECT_EQ(two.padNames.size(), 2u);
    // Names replace the earlier count, so one name makes padCount 1, not 2. A bare count fills
    // padNames as well, with that many entries.
    input.SetPadNames({"Remote"});
    const InputState one = PollFrame(input, 3);
    EXPECT_EQ(one.padCount, 1);
    EXPECT_EQ(one.padNames, std::vector<std::string>{"Remote"});
}

}  // namespace
}  // namespace engine
