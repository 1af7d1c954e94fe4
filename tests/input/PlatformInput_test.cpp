/*
 * Checks the platform flags in configure and what MyInput reports from pads, keys, sticks and
 * triggers. Input is scripted by frame number and then played. Press edges and cursor steps hold
 * for a single frame, so small probe components ask for them in their Update and the test reads
 * the probes after the frames have run. The platform is chosen before a probe is made, because the
 * same button can mean different things on a television, a desktop and a touch device.
 */
#include "presentation/ScreenTest.h"

#include "engine/input/InputState.h"
#include "engine/scene/SceneManager.h"
#include "engine/input/PadButton.h"
#include "engine/time/Time.h"

#include <functional>

using engine::KeyCode;
using engine::PadButton;
using engine::PadButtonKey;

namespace {

class PlatformInputTest : public ScreenTest {
protected:
    // Holds pad buttons during the next frame.
    void PadNext(std::initializer_list<PadButton> buttons) {
        // Scripts the buttons for one frame only; the caller still has to run it.
        for (PadButton b : buttons) Press(PadButtonKey(b));
    }
    void StickXFrom(long from, long to, float value) {
        // Both ends are included, so from f to f + 2 covers three frames.
        input_.SetPadAxis(from, to, engine::InputState::LeftStickX, value);
    }
};

TEST_F(PlatformInputTest, FlagsComeFromTheConfigurationText) {
    struct Case {
        const char* text;  // null: no resource
        bool tv, pc, web, kb, touch;
    };
    // Text after a known name is ignored, so "pc-linux" is still a PC. "web" sets the PC flag as
    // well as its own, which also gives it a keyboard. When no name matches, the device counts as
    // touch.
    const Case cases[] = {
        {nullptr, false, false, false, false, true},
        {"tv", true, false, false, false, false},
        {"pc", false, true, false, true, false},
        {"web", false, true, true, true, false},
        {"p", false, false, false, false, true},  // one character is not enough
        {"", false, false, false, false, true},
        {"pc-linux", false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(absent)");
        if (c.text) SetPlatform(c.text);
        else SetPlatform("touch");
        const configure& config = configure::Instance();
        EXPECT_EQ(config.TV, c.tv);
        EXPECT_EQ(config.PC, c.pc);
        EXPECT_EQ(config.WebGL, c.web);
        EXPECT_EQ(config.hasKB(), c.kb);
        EXPECT_EQ(config.hasTouch(), c.touch);
    }
}

TEST_F(PlatformInputTest, SingletonsSurviveSceneLoads) {
    // The scene builds nothing, so whatever is found after the load was there before it.
    engine::SceneManager::Register("empty_for_input_test", [] {});
    configure* config = &configure::Instance();
    MyInput*   in     = &MyInput::Instance();
    LoadScene("empty_for_input_test");
    EXPECT_EQ(&configure::Instance(), config);
    EXPECT_EQ(&MyInput::Instance(), in);
    // Looking the object up by name shows that it is still in the world, and not just that the
    // pointer is unchanged.
    EXPECT_EQ(Find(configure::s_ObjectName), config->GetObject());
}

TEST_F(PlatformInputTest, PadButtonsCountOnlyOnTelevision) {
    for (const char* kind : {"touch", "pc"}) {
        SCOPED_TRACE(kind);
        SetPlatform(kind);
        MyInput& in = MyInput::Instance();
        // All six buttons are down at once, and off television none of them may register.
        PadNext({PadButton::A, PadButton::B, PadButton::X, PadButton::Y, PadButton::Start, PadButton::Back});
        RunFrames(1);
        // Asked outside a frame, the levels are those of the frame just run.
        EXPECT_FALSE(in.Button1() || in.Button2() || in.Button3() || in.Button4());
        EXPECT_FALSE(in.ButtonEscape());
    }
    SetPlatform("tv");
    MyInput& in = MyInput::Instance();
    PadNext({PadButton::A, PadButton::B, PadButton::X, PadButton::Y});
    RunFrames(1);
    EXPECT_TRUE(in.Button1() && in.Button2() && in.Button3() && in.Button4());
}

// Records what the reader reports during the frame, where the game asks.
struct EdgeProbe : engine::Component {
    // Overwritten in each frame, so a test must read these before it runs another.
    bool accept = false, escape = false, right = false, left = false, up = false, down = false, b1 = false;
    void Update() override {
        const MyInput& in = MyInput::Instance();
        accept = in.AcceptButtonDown();
        escape = in.EscapeButtonDown();
        right  = in.AxisX1GoRight();
        left   = in.AxisX1GoLeft();
        up     = in.AxisY1GoUp();
        down   = in.AxisY1GoDown();
        b1     = in.Button1Down();
    }
};

class EdgeTest : public PlatformInputTest {
protected:
    // Made on first use, so that a test can choose its platform beforehand. The extra frame lets
    // the probe start and the reader see a frame with nothing pressed, which makes the next press
    // a new one. Later calls only return the pointer and run no frame.
    EdgeProbe* probe() {
        if (!probe_) {
            probe_ = engine::CreateObject("probe")->AddComponent<EdgeProbe>();
            MyInput::Instance();
            RunFrames(1);
        }
        return probe_;
    }
    EdgeProbe* probe_ = nullptr;
};

TEST_F(EdgeTest, OnTouchDevicesOnlyTheKeysAcceptAndEscape) {
    SetPlatform("touch");
    probe();
    // On a touch device pad buttons neither accept nor escape; the Return and Escape keys below
    // do.
    PadNext({PadButton::A, PadButton::Start, PadButton::Back});
    RunFrames(1);
    EXPECT_FALSE(probe()->accept);
    EXPECT_FALSE(probe()->escape);
    Press(KeyCode::Return);
    RunFrames(1);
    EXPECT_TRUE(probe()->accept);
    Press(KeyCode::Escape);
    RunFrames(1);
    EXPECT_TRUE(probe()->escape);
}

TEST_F(EdgeTest, TelevisionEscapeDependsOnTheSharedButtons) {
    SetPlatform("tv");
    probe();
    struct Case {
        const char* name;
        std::initializer_list<PadButton> held;
        bool inGame;
        bool escape;
    };
    // Back or Start escapes alone, but not together with a button that has another use. B escapes
    // by itself in the menus, so Back with B still escapes there; in play B is a game button, so
    // the same pair does not.
    const Case cases[] = {
        {"back alone", {PadButton::Back}, true, true},
        {"start alone", {PadButton::Start}, false, true},
        {"start with A", {PadButton::Start, PadButton::A}, false, false},
        {"back with B in the menus", {PadButton::Back, PadButton::B}, false, true},
        {"back with B in play", {PadButton::Back, PadButton::B}, true, false},
        {"B alone in the menus", {PadButton::B}, false, true},
        {"B alone in play", {PadButton::B}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The meaning of B depends on this shared flag, so it is set before the frame runs.
        STATE::IsInActualGame = c.inGame;
        PadNext(c.held);
        RunFrames(1);
        EXPECT_EQ(probe()->escape, c.escape);
        // In the first frame of a press the edge seen by the probe and the level asked afterwards
        // must agree.
        EXPECT_EQ(MyInput::Instance().ButtonEscape(), c.escape);
        RunFrames(1);  // released, so the next case starts from nothing held
        EXPECT_FALSE(probe()->escape);
    }
}

TEST_F(EdgeTest, TelevisionAcceptIsReturnOrAFreshButtonA) {
    SetPlatform("tv");
    probe();
    // The button stays down for three frames. Accept may be reported in the first only, so the two
    // frames run later, with A still held, must show nothing.
    Hold(PadButtonKey(PadButton::A), 3);
    RunFrames(1);
    EXPECT_TRUE(probe()->accept);
    EXPECT_TRUE(probe()->b1);
    RunFrames(2);
    EXPECT_FALSE(probe()->accept);
    EXPECT_FALSE(probe()->b1);
}

TEST_F(EdgeTest, AxisEdgesRearmOnlyAfterReturningInside) {
    probe();
    const long f = NextFrame();
    StickXFrom(f, f + 2, 0.7f);        // held for three frames
    StickXFrom(f + 3, f + 3, 0.5f);    // back to the threshold: rearms
    StickXFrom(f + 4, f + 4, 0.7f);
    StickXFrom(f + 5, f + 6, -0.51f);
    // An edge needs a value beyond 0.5. Frame 0 reports right, frames 1 and 2 are the same push,
    // and frame 3 at exactly 0.5 rearms it, so frame 4 reports again. Frame 5 jumps straight to
    // -0.51 and reports left at once; frame 6 is still that push.
    const bool expectedRight[] = {true, false, false, false, true, false, false};
    const bool expectedLeft[]  = {false, false, false, false, false, true, false};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        RunFrames(1);
        EXPECT_EQ(probe()->right, expectedRight[i]);
        EXPECT_EQ(probe()->left, expectedLeft[i]);
    }
}

TEST_F(EdgeTest, VerticalEdgesFollowTheArrowKeys) {
    probe();
    // The second frame of the hold must not count again, just as with the stick.
    Hold(KeyCode::UpArrow, 2);
    RunFrames(1);
    EXPECT_TRUE(probe()->up);
    RunFrames(1);
    EXPECT_FALSE(probe()->up);
    Press(KeyCode::DownArrow);
    RunFrames(1);
    EXPECT_TRUE(probe()->down);
}

TEST_F(EdgeTest, AReaderMadeDuringAHeldPressReportsItOnce) {
    SetPlatform("tv");
    // The reader is first used in the frame the button is already down, as a menu opening would.
    struct LateProbe : engine::Component {
        int downs = 0;
        void Update() override { downs += MyInput::Instance().Button1Down() ? 1 : 0; }
    };
    auto* late = engine::CreateObject("late")->AddComponent<LateProbe>();
    RunFrames(1);  // the probe starts; MyInput is made inside its first Update below
    // Dropping the reader makes the next Instance call build a new one. That call comes from the
    // probe's Update, when A is already down, so the new reader has no earlier frame with the
    // button up to compare with.
    PersistentSingleton<MyInput>::Forget();
    Hold(PadButtonKey(PadButton::A), 4);
    RunFrames(4);
    // A count of 0 would mean the press was missed, and more than 1 that holding the button
    // repeated it.
    EXPECT_EQ(late->downs, 1);
}

// Counts the menu cursor's steps, asked where menus ask: in their frame step.
struct CursorProbe : engine::Component {
    // These add up over the probe's whole life, so each case needs a new probe to count from zero.
    int up = 0, down = 0, left = 0, right = 0;
    void Update() override {
        const MyInput& in = MyInput::Instance();
        up += in.CursorUp() ? 1 : 0;
        down += in.CursorDown() ? 1 : 0;
        left += in.CursorLeft() ? 1 : 0;
        right += in.CursorRight() ? 1 : 0;
    }
};

class CursorTest : public PlatformInputTest {
protected:
    // Unlike probe() above, this makes a new probe on every call, and the caller destroys it when
    // its case is done. The frame run here lets it start with nothing held.
    CursorProbe* Probe() {
        SetPlatform("tv");
        auto* probe = engine::CreateObject("cursor probe")->AddComponent<CursorProbe>();
        MyInput::Instance();
        RunFrames(1);
        return probe;
    }
};

// A held direction steps once, again after 0.5 s and then every 0.12 s; in real time, so a
// stopped game clock (the pause overlay) repeats the same.
TEST_F(CursorTest, AHeldDirectionRepeatsAfterADelay) {
    // The n-th held frame comes (n - 1) / 60 s after the first step. Frame 37 is at 0.6 s, past
    // the repeat at 0.5 but before the one at 0.62, which makes 2 steps. Frame 55 is at 0.9 s,
    // after four repeats, which makes 5.
    const struct {
        const char* what;
        int         frames;  // held, at 60 frames a second
        int         steps;
    } cases[] = {
        {"a tap", 1, 1},
        {"a sixth of a second", 10, 1},
        {"0.45 s", 28, 1},
        {"0.6 s: one repeat at 0.5 s", 37, 2},
        {"0.9 s: repeats at 0.5, 0.62, 0.74, 0.86 s", 55, 5},
    };
    for (bool paused : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (paused ? ", paused" : ""));
            CursorProbe* probe = Probe();
            // A time scale of 0 stops game time. The expected steps stay the same, so the repeat
            // cannot be counting scaled time.
            engine::Time::SetTimeScale(paused ? 0.0f : 1.0f);
            Hold(PadButtonKey(PadButton::DPadDown), c.frames);
            // The five frames after the release would reveal a repeat that goes on without the
            // key.
            RunFrames(c.frames + 5);
            EXPECT_EQ(probe->down, c.steps);
            EXPECT_EQ(probe->up + probe->left + probe->right, 0);
            // Removed so that probes from finished cases do not keep running beside the next one.
            engine::Destroy(probe->GetObject());
        }
    }
}

// The d-pad, the left stick and the arrow keys all move the cursor; a stick pushed less than
// halfway, or resting off centre, does not.
TEST_F(CursorTest, EveryDirectionalInputMovesTheCursor) {
    using Set      = std::function<void(engine::ScriptedInput&, long from, long to)>;
    // Each helper returns a function that scripts its input later, once the frame numbers are
    // known. The key, axis and value are captured by copy because the helper has returned by then.
    const auto key = [](KeyCode code) {
        return Set([code](engine::ScriptedInput& script, long from, long to) { script.Hold(from, to, code); });
    };
    const auto stick = [](int axis, float value) {
        return Set([axis, value](engine::ScriptedInput& script, long from, long to) {
            script.SetPadAxis(from, to, axis, value);
        });
    };
    // On the stick's vertical axis positive is up. Working inputs give 2 steps in their own
    // direction and 0 in the others, and the right stick gives none even when pushed fully.
    const struct {
        const char* what;
        Set         apply;
        int         up, down, left, right;
    } cases[] = {
        {"d-pad up", key(PadButtonKey(PadButton::DPadUp)), 2, 0, 0, 0},
        {"d-pad left", key(PadButtonKey(PadButton::DPadLeft)), 0, 0, 2, 0},
        {"d-pad right", key(PadButtonKey(PadButton::DPadRight)), 0, 0, 0, 2},
        {"stick up", stick(engine::InputState::LeftStickY, 0.8f), 2, 0, 0, 0},
        {"stick down", stick(engine::InputState::LeftStickY, -0.6f), 0, 2, 0, 0},
        {"stick left", stick(engine::InputState::LeftStickX, -1.0f), 0, 0, 2, 0},
        {"arrow right", key(KeyCode::RightArrow), 0, 0, 0, 2},
        {"stick pushed less than halfway", stick(engine::InputState::LeftStickY, 0.45f), 0, 0, 0, 0},
        {"stick resting off centre", stick(engine::InputState::LeftStickX, 0.1f), 0, 0, 0, 0},
        {"right stick", stick(engine::InputState::RightStickY, 1.0f), 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CursorProbe* probe = Probe();
        const long   from  = NextFrame();
        // Both ends count, so the input is held for 35 frames and the last is 34 / 60 s after the
        // first. That is past 0.5 s but short of 0.62 s. The 40 frames run below include five
        // after the release.
        c.apply(input_, from, from + 34);  // 0.57 s: the first step and one repeat
        RunFrames(40);
        EXPECT_EQ(probe->up, c.up);
        EXPECT_EQ(probe->down, c.down);
        EXPECT_EQ(probe->left, c.left);
        EXPECT_EQ(probe->right, c.right);
        engine::Destroy(probe->GetObject());
    }
}

TEST_F(PlatformInputTest, PadUnpluggedIsReportedInTheFrameThePadIsGone) {
    SetPlatform("tv");
    const long f = NextFrame();
    // The counts for the nine frames are 2 2 2 1 1 1 2 2 2. Losing one of two pads is enough to be
    // reported, in the first frame with the lower count only, which is index 3 of the string.
    input_.SetPadCount(f, f + 2, 2);
    input_.SetPadCount(f + 3, f + 5, 1);
    input_.SetPadCount(f + 6, f + 8, 2);  // plugged back in: not an unplug
    struct UnplugProbe : engine::Component {
        std::string seen;
        // One character is added for each frame, so the string shows both when the report came and
        // that it did not repeat.
        void Update() override { seen += MyInput::Instance().PadUnplugged() ? 'U' : '-'; }
    };
    // Created without a frame of its own, so the first character belongs to frame f, where the
    // scripted counts begin.
    auto* probe = engine::CreateObject("unplug probe")->AddComponent<UnplugProbe>();
    RunFrames(9);
    EXPECT_EQ(probe->seen, "---U-----");
}

TEST_F(PlatformInputTest, TriggersCountBeyondATenthOnEveryDevice) {
    SetPlatform("pc");
    const long f = NextFrame();
    // The values lie on either side of 0.1. The platform is a PC, where pad buttons do not count,
    // yet the trigger does.
    input_.SetPadAxis(f, f, engine::InputState::LeftTrigger, 0.15f);
    input_.SetPadAxis(f, f, engine::InputState::RightTrigger, 0.05f);
    RunFrames(1);
    EXPECT_TRUE(MyInput::Instance().TriggerLeft());
    EXPECT_FALSE(MyInput::Instance().TriggerRight());
}

}  // namespace
