/*
 * Drives the static Input interface frame by frame from a scripted backend and checks how keys,
 * buttons, axes, mouse, touches, pads and typed text read. Frame ends one frame and begins the
 * next, and Trace writes the held, down and up answers as one letter per frame, so expected
 * behaviour is a short string. Edges depend on the frame before, so replaying a script from frame
 * 0 needs Restart first. Further down, CombinedInput is polled directly, without Input, and a
 * small recording backend covers text entry.
 */
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

const InputAxis horizontal{
    .name           = "Horizontal",
    .positiveKey    = KeyCode::RightArrow,
    .negativeKey    = KeyCode::LeftArrow,
    .altPositiveKey = KeyCode::D,
    .altNegativeKey = KeyCode::A,
    .padAxis        = InputState::LeftStickX,
};

const InputAxis fire1{
    .name    = "Fire1",
    .buttons = {KeyCode::LeftControl, KeyCode::Mouse0, KeyCode::JoystickButton0},
};

const InputAxis rightTrigger{.name = "Joy8", .padAxis = InputState::RightTrigger};

class InputTest : public ::testing::Test {
protected:
    // Input is static, so axes or a backend left by an earlier test would still be there.
    // SetBackend comes last because Reset drops the backend.
    void SetUp() override {
        Input::Reset();
        Input::ClearAxes();
        Input::SetBackend(&script);
    }
    // The script member is still alive here, so Input lets go of it before it is destroyed.
    void TearDown() override {
        Input::Reset();
        Input::ClearAxes();
    }

    // Starts the frames over with nothing held, so the next trace can begin at frame 0 without
    // edges left from the last one. Axes stay defined, which the tests that call this after
    // DefineAxis rely on.
    void Restart(InputBackend* backend) {
        Input::Reset();
        Input::SetBackend(backend);
    }

    static void Frame(long frame) {
        Input::EndFrame();
        Input::BeginFrame(frame);
    }

    // One letter per frame from frame 0: D went down, H held, U went up, '.' none of them.
    static std::string Trace(long frames, const std::function<bool()>& held, const std::function<bool()>& down,
                             const std::function<bool()>& up) {
        std::string trace;
        for (long frame = 0; frame < frames; ++frame) {
            Frame(frame);
            // Each letter demands an exact combination of the three answers. A key that is both
            // down and up, or down without being held, yields '?' and fails the comparison.
            if (down() && held() && !up()) trace += 'D';
            else if (up() && !held() && !down()) trace += 'U';
            else if (held() && !down() && !up()) trace += 'H';
            else if (!held() && !down() && !up()) trace += '.';
            else trace += '?';
        }
        return trace;
    }

    static std::string KeyTrace(KeyCode key, long frames = 8) {
        return Trace(frames, [key] { return Input::GetKey(key); }, [key] { return Input::GetKeyDown(key); },
                     [key] { return Input::GetKeyUp(key); });
    }

    static std::string ButtonTrace(const std::string& axis, long frames = 8) {
        return Trace(frames, [axis] { return Input::GetButton(axis); }, [axis] { return Input::GetButtonDown(axis); },
                     [axis] { return Input::GetButtonUp(axis); });
    }

    static std::string MouseTrace(int button, long frames = 8) {
        return Trace(frames, [button] { return Input::GetMouseButton(button); },
                     [button] { return Input::GetMouseButtonDown(button); },
                     [button] { return Input::GetMouseButtonUp(button); });
    }

    ScriptedInput script;
};

TEST_F(InputTest, PressGoesDownInItsFrameAndUpInTheNext) {
    script.Press(3, KeyCode::Space);
    EXPECT_EQ(KeyTrace(KeyCode::Space), "...DU...");
}

TEST_F(InputTest, HoldIsHeldFromFirstToLastFrameInclusive) {
    script.Hold(2, 4, KeyCode::A);
    EXPECT_EQ(KeyTrace(KeyCode::A), "..DHHU..");
}

// Presses in frames 2 and 3 touch, so there is no release between them. Frame 4 is free, which
// gives the up edge before the press in frame 5.
TEST_F(InputTest, BackToBackPressesMakeOneHoldAndOneEdgeEachWay) {
    script.Press(2, KeyCode::A);
    script.Press(3, KeyCode::A);
    script.Press(5, KeyCode::A);
    EXPECT_EQ(KeyTrace(KeyCode::A), "..DHUDU.");
}

TEST_F(InputTest, ParsedKeyListDrivesTheFrames) {
    std::string error;
    ASSERT_TRUE(ScriptedInput::Parse("1:Return,3-4:Escape", script, error)) << error;
    EXPECT_EQ(KeyTrace(KeyCode::Return), ".DU.....");
    Restart(&script);
    EXPECT_EQ(KeyTrace(KeyCode::Escape), "...DHU..");
}

TEST_F(InputTest, FrameLeftOpenIsEndedByTheNextBeginFrame) {
    script.Hold(1, 5, KeyCode::B);
    Input::BeginFrame(0);
    // No EndFrame is called in this test, unlike in Frame. If the open frame were not closed, the
    // down edge of frame 1 could still show in frame 2.
    Input::BeginFrame(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
    Input::BeginFrame(2);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::B));
    EXPECT_TRUE(Input::GetKey(KeyCode::B));
}

TEST_F(InputTest, NoBackendHoldsNothingAndResetDropsTheBackend) {
    script.Hold(0, 9, KeyCode::Z);
    Frame(0);
    ASSERT_TRUE(Input::GetKey(KeyCode::Z));
    // Held state goes at once, without a new frame. Frame 1 then shows that the backend is gone
    // too, since the script still holds Z there.
    Input::Reset();
    EXPECT_FALSE(Input::GetKey(KeyCode::Z));
    Frame(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::Z));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, AnyKeyCoversKeysMouseAndPadButtons) {
    script.Hold(1, 2, KeyCode::Mouse1);
    script.Hold(2, 3, KeyCode::JoystickButton7);
    // The up answer is fixed at false, so the release in frame 4 shows as '.' instead of 'U'.
    const std::string trace =
        Trace(5, [] { return Input::anyKey(); }, [] { return Input::anyKeyDown(); }, [] { return false; });
    EXPECT_EQ(trace, ".DDH.");  // frame 2: a second button goes down while the first is held
}

TEST_F(InputTest, AxisRawValueFromKeysAndPad) {
    // Opposite keys cancel, two keys for the same direction still give 1, and between keys and
    // stick the larger magnitude counts: 1 beats -0.7, while 0.4 beats a cancelled 0. The dead
    // zone applies first, so a stick at 0.14 reads 0.
    const struct {
        const char*          what;
        std::vector<KeyCode> held;
        float                stick;
        float                expected;
    } cases[] = {
        {"nothing", {}, 0.0f, 0.0f},
        {"positive", {KeyCode::RightArrow}, 0.0f, 1.0f},
        {"negative", {KeyCode::LeftArrow}, 0.0f, -1.0f},
        {"both", {KeyCode::RightArrow, KeyCode::LeftArrow}, 0.0f, 0.0f},
        {"alternate positive", {KeyCode::D}, 0.0f, 1.0f},
        {"alternate negative", {KeyCode::A}, 0.0f, -1.0f},
        {"positive and its alternate", {KeyCode::RightArrow, KeyCode::D}, 0.0f, 1.0f},
        {"alternate positive against negative", {KeyCode::D, KeyCode::LeftArrow}, 0.0f, 0.0f},
        {"stick", {}, 0.3f, 0.3f},
        {"stick left", {}, -0.75f, -0.75f},
        {"key beats smaller stick", {KeyCode::RightArrow}, -0.7f, 1.0f},
        {"stick beats cancelled keys", {KeyCode::RightArrow, KeyCode::LeftArrow}, 0.4f, 0.4f},
        {"stick inside dead zone", {}, 0.14f, 0.0f},
        {"stick just outside dead zone", {}, 0.16f, 0.16f},
        {"unrelated key", {KeyCode::UpArrow}, 0.0f, 0.0f},
    };
    Input::DefineAxis(horizontal);
    for (const auto& c : cases) {
        // A script per row keeps the keys and stick of one row out of the next. GetAxis must equal
        // GetAxisRaw in the very first frame, so there is no ramp towards the target value.
        ScriptedInput frameScript;
        for (KeyCode key : c.held) frameScript.Press(0, key);
        frameScript.SetPadAxis(0, 0, InputState::LeftStickX, c.stick);
        Restart(&frameScript);
        Frame(0);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), c.expected) << c.what;
        EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.expected) << c.what;
    }
}

// Frame 0 has only the stick, whose 0.6 becomes -0.6. Frame 1 has only the key, which stays at +1
// although the axis is inverted.
TEST_F(InputTest, InvertedPadAxisFlipsOnlyThePad) {
    InputAxis vertical{.name = "Vertical", .positiveKey = KeyCode::UpArrow, .padAxis = InputState::LeftStickY,
                       .invert = true};
    Input::DefineAxis(vertical);
    script.SetPadAxis(0, 0, InputState::LeftStickY, 0.6f);
    script.Press(1, KeyCode::UpArrow);
    Frame(0);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -0.6f);
    Frame(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
}

// The axis is held in frames 2 to 5 and in 7. In frame 4 LeftControl is up but JoystickButton0 is
// still held, so the axis as a whole has no edge there. The ninth frame makes the last release
// visible.
TEST_F(InputTest, ButtonAxisIsOneWhileAnyOfItsButtonsIsHeld) {
    Input::DefineAxis(fire1);
    script.Hold(2, 3, KeyCode::LeftControl);
    script.Hold(3, 5, KeyCode::JoystickButton0);
    script.Press(7, KeyCode::Mouse0);
    std::string raw;
    for (long frame = 0; frame < 9; ++frame) {
        Frame(frame);
        raw += Input::GetAxisRaw("Fire1") == 1.0f ? '1' : Input::GetAxisRaw("Fire1") == 0.0f ? '0' : '?';
    }
    EXPECT_EQ(raw, "001111010");
    Restart(&script);
    EXPECT_EQ(ButtonTrace("Fire1", 9), "..DHHHUDU");
}

TEST_F(InputTest, ButtonOfAnAxisHeldByEitherDirectionOrAFarDeflection) {
    Input::DefineAxis(horizontal);
    script.Press(1, KeyCode::LeftArrow);
    script.SetPadAxis(3, 3, InputState::LeftStickX, 0.5f);  // not beyond the threshold
    script.SetPadAxis(5, 6, InputState::LeftStickX, -0.6f);
    EXPECT_EQ(ButtonTrace("Horizontal"), ".DU..DHU");
}

TEST_F(InputTest, TriggerAxisReadsAsValueAndAsButton) {
    Input::DefineAxis(rightTrigger);
    script.SetPadAxis(1, 1, InputState::RightTrigger, 0.4f);
    script.SetPadAxis(2, 2, InputState::RightTrigger, 0.9f);
    Frame(0);
    EXPECT_EQ(Input::GetAxisRaw("Joy8"), 0.0f);
    Frame(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Joy8"), 0.4f);
    EXPECT_FALSE(Input::GetButton("Joy8"));
    Frame(2);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Joy8"), 0.9f);
    EXPECT_TRUE(Input::GetButtonDown("Joy8"));
}

// Neither definition replaces the other. In frame 1 the key's 1 beats the stick's -0.5, and in
// frame 2 the key definition alone makes the shared name count as held.
TEST_F(InputTest, DefinitionsSharingANameCombineByLargestMagnitude) {
    Input::DefineAxis({.name = "Horizontal", .positiveKey = KeyCode::RightArrow});
    Input::DefineAxis({.name = "Horizontal", .padAxis = InputState::LeftStickX});
    script.SetPadAxis(0, 1, InputState::LeftStickX, -0.5f);
    script.Press(1, KeyCode::RightArrow);
    script.Press(2, KeyCode::RightArrow);
    Frame(0);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.5f);
    Frame(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    Frame(2);
    EXPECT_TRUE(Input::GetButton("Horizontal"));
    Input::ClearAxes();
    // After ClearAxes the name is unknown and the query writes a message to stderr, which is
    // captured here so that it stays out of the test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    testing::internal::GetCapturedStderr();
}

TEST_F(InputTest, MouseButtonsHaveEdgesAndOutOfRangeButtonsAreNeverHeld) {
    script.Hold(2, 3, KeyCode::Mouse0);
    script.Press(4, KeyCode::Mouse2);
    EXPECT_EQ(MouseTrace(0), "..DHU...");
    Restart(&script);
    EXPECT_EQ(MouseTrace(2), "....DU..");
    for (int outside : {-1, 3}) {
        Restart(&script);
        EXPECT_EQ(MouseTrace(outside), "........") << outside;
    }
}

TEST_F(InputTest, MousePositionFollowsTheScript) {
    script.SetMouse(1, {320, 200});
    Frame(0);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(0, 0));
    Frame(1);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(320, 200));
    Frame(2);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(320, 200));
}

TEST_F(InputTest, TouchesArePresentInTheirFramesOnly) {
    // Tap makes two touches, Began in frame 2 and Ended in frame 3, where the added finger 9 comes
    // second. Hence the counts 1, 2 and then 0.
    script.Tap(2, 4, {10, 700});
    script.AddTouch(3, {9, TouchPhase::Moved, {50, 60}});
    std::string counts;
    for (long frame = 0; frame < 5; ++frame) {
        Frame(frame);
        counts += std::to_string(Input::touchCount());
        EXPECT_EQ(Input::touches().size(), static_cast<std::size_t>(Input::touchCount()));
        if (frame == 2) {
            EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
            EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
            EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 700));
        }
        if (frame == 3) {
            EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
            EXPECT_EQ(Input::GetTouch(1).fingerId, 9);
        }
    }
    EXPECT_EQ(counts, "00120");
}

// One touch exists, so index 1 is the first past the end. The caller gets a placeholder with
// finger -1, which code using the result can test for.
TEST_F(InputTest, TouchOutOfRangeIsACanceledNonFinger) {
    script.Tap(0, 1, {1, 1});
    Frame(0);
    for (int index : {-1, 1, 50}) {
        EXPECT_EQ(Input::GetTouch(index).fingerId, -1) << index;
        EXPECT_EQ(Input::GetTouch(index).phase, TouchPhase::Canceled) << index;
    }
}

TEST_F(InputTest, PadsAreReported) {
    script.SetPadNames({"Remote", "Gamepad"});
    Frame(0);
    EXPECT_EQ(Input::padCount(), 2);
    EXPECT_EQ(Input::padNames(), (std::vector<std::string>{"Remote", "Gamepad"}));
}

// Five queries per frame over three frames give a single line for 'Nope'. Capture has to start
// before the first query, since that is the one that logs.
TEST_F(InputTest, UnknownAxisGivesZeroAndIsReportedOncePerName) {
    script.Hold(0, 9, KeyCode::Space);
    testing::internal::CaptureStderr();
    for (long frame = 0; frame < 3; ++frame) {
        Frame(frame);
        EXPECT_EQ(Input::GetAxisRaw("Nope"), 0.0f);
        EXPECT_EQ(Input::GetAxis("Nope"), 0.0f);
        EXPECT_FALSE(Input::GetButton("Nope"));
        EXPECT_FALSE(Input::GetButtonDown("Nope"));
        EXPECT_FALSE(Input::GetButtonUp("Nope"));
    }
    EXPECT_EQ(Input::GetAxisRaw("Other"), 0.0f);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "Input: axis 'Nope' is not defined\nInput: axis 'Other' is not defined\n");
}

}  // namespace
}  // namespace engine

#include "engine/input/CombinedInput.h"

namespace {

// The two sides are given different values to show which one counts. Held keys are merged, the
// larger magnitude wins on the pad axis, -0.8 over 0.3, and the script's touch comes through.
TEST(CombinedInputTest, KeysOfEitherBackendCountAndTheDeviceKeepsTheMouse) {
    engine::ScriptedInput device, script;
    device.Hold(0, 5, engine::KeyCode::LeftArrow);
    device.SetMouse(0, {10.0f, 20.0f});
    device.SetPadAxis(0, 5, engine::InputState::LeftStickX, 0.3f);
    script.Press(1, engine::KeyCode::Return);
    script.SetMouse(0, {99.0f, 99.0f});
    script.SetPadAxis(0, 5, engine::InputState::LeftStickX, -0.8f);
    script.Tap(1, 3, {5.0f, 5.0f});
    engine::CombinedInput both(&device, &script);
    engine::InputState state;
    both.Poll(1, state);
    EXPECT_TRUE(state.Held(engine::KeyCode::LeftArrow));
    EXPECT_TRUE(state.Held(engine::KeyCode::Return));
    EXPECT_EQ(state.mousePosition, glm::vec2(10.0f, 20.0f));
    EXPECT_FLOAT_EQ(state.padAxes[engine::InputState::LeftStickX], -0.8f);
    ASSERT_EQ(state.touches.size(), 1u);
    EXPECT_EQ(state.touches[0].fingerId, 3);

    // With no device the script's own mouse position counts. Return was pressed for frame 1 alone,
    // so frame 2 no longer has it.
    engine::CombinedInput scriptOnly(nullptr, &script);
    engine::InputState alone;
    scriptOnly.Poll(2, alone);
    EXPECT_FALSE(alone.Held(engine::KeyCode::Return));
    EXPECT_EQ(alone.mousePosition, glm::vec2(99.0f, 99.0f));
}

}  // namespace

namespace engine {
namespace {

// Records what text entry the backend was told about.
class TextBackend : public InputBackend {
public:
    // The script supplies the text but never hears SetTextInput, so dropping text while entry is
    // off is up to Input.
    void Poll(long frame, InputState& out) override { script.Poll(frame, out); }
    void SetTextInput(bool on) override { told.push_back(on); }
    ScriptedInput     script;
    std::vector<bool> told;
};

TEST_F(InputTest, TypedTextArrivesOnlyWhileTextInputIsOnAndInItsFrame) {
    TextBackend backend;
    Restart(&backend);
    backend.script.Type(0, "ignored");
    backend.script.Type(2, "h\xC3\xA9");
    backend.script.Type(2, "llo");
    backend.script.Type(3, "!");
    std::string seen;
    for (long frame = 0; frame < 5; ++frame) {
        // The switch is made before Frame, because BeginFrame polls the backend: the '!' scripted
        // for frame 3 is already dropped in that frame.
        if (frame == 1) Input::SetTextInputActive(true);
        if (frame == 3) Input::SetTextInputActive(false);
        Frame(frame);
        seen += Input::inputString() + "|";
    }
    EXPECT_EQ(seen, "||h\xC3\xA9llo|||") << "on from frame 1, off from frame 3";
    // The leading false comes without any switch by the test, so the backend is told that entry is
    // off before it is first turned on. Repeating the current setting below adds no further call.
    EXPECT_EQ(backend.told, (std::vector<bool>{false, true, false})) << "the backend hears each switch once";
    Input::SetTextInputActive(false);
    EXPECT_EQ(backend.told.size(), 3u);
}

}  // namespace
}  // namespace engine
