/*
 * Feeds SDL events to SdlInput and checks the InputState that each poll reports. Builders make
 * single events, the fixture passes them in, and its Frame method polls once, so the events sent
 * between two Frame calls belong to one frame. What is held, where a finger is and which pads are
 * plugged in is remembered inside the input, while the state filled by a poll starts empty. The
 * pad tests add virtual controllers and deliver SDL's own queue, so opening and closing pads runs
 * through SDL itself.
 */
#include "engine/window/SdlInput.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

// A window of 400x300 points whose drawable is twice as large, as on a high-DPI screen.
constexpr glm::ivec2 windowPoints{400, 300};
// A mouse point (x, y) therefore becomes (2x, 600 - 2y), and a finger at the fractions (x, y)
// becomes (800x, 600 - 600y): SDL counts y from the top, the state from the bottom.
constexpr glm::ivec2 drawablePixels{800, 600};

// SDL_Event is a union whose type tells which member is valid, so each of these builders sets the
// type together with the one member that belongs to it.
SDL_Event KeyEvent(bool down, SDL_Scancode scancode) {
    SDL_Event event{};
    event.type                = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = scancode;
    return event;
}

// The last argument is the id of the mouse. SDL_TOUCH_MOUSEID there marks an event that SDL made
// from a touch.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type         = SDL_MOUSEMOTION;
    event.motion.x     = x;
    event.motion.y     = y;
    event.motion.which = which;
    return event;
}

SDL_Event MouseButton(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type         = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.x      = x;
    event.button.y      = y;
    event.button.which  = which;
    return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in points as for the
// mouse.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event event{};
    event.type             = type;
    event.tfinger.touchId  = device;
    event.tfinger.fingerId = finger;
    event.tfinger.x        = x;
    event.tfinger.y        = y;
    return event;
}

SDL_Event FocusLost() {
    SDL_Event event{};
    event.type         = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return event;
}

class SdlInputTest : public ::testing::Test {
protected:
    // The sizes come before any event, as positions cannot be converted to pixels without them.
    void SetUp() override { input.SetViewport(windowPoints, drawablePixels); }

    void Send(const SDL_Event& event) { input.HandleEvent(event); }
    // All of the list arrives before the next poll, which is how tests put a press and its release
    // into one frame.
    void Send(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& event : events) input.HandleEvent(event);
    }

    // Each poll gets a new state and the next frame number. A key that still shows as held without
    // new events therefore comes from the input's memory, not from the previous state.
    InputState Frame() {
        InputState state;
        input.Poll(frame++, state);
        return state;
    }

    // One letter per frame: the phase of the finger's touch, '-' when it is not reported.
    std::string Phases(const InputState& state, int finger) {
        for (const Touch& touch : state.touches) {
            // The letters are picked by the numeric value of the phase, so the string has to
            // follow the order of the TouchPhase enum.
            if (touch.fingerId == finger) return std::string(1, "BMSEC"[static_cast<int>(touch.phase)]);
        }
        return "-";
    }

    SdlInput input;
    long     frame = 0;
};

TEST(SdlInputKeys, ScancodesMapToKeyCodes) {
    // The digits are sampled at 0, 1 and 9 because SDL places 0 after 9, on the main row and the
    // keypad alike; a plain offset from the first digit would get 0 wrong.
    const std::pair<SDL_Scancode, KeyCode> cases[] = {
        {SDL_SCANCODE_A, KeyCode::A},           {SDL_SCANCODE_Z, KeyCode::Z},
        {SDL_SCANCODE_0, KeyCode::Alpha0},      {SDL_SCANCODE_1, KeyCode::Alpha1},
        {SDL_SCANCODE_9, KeyCode::Alpha9},      {SDL_SCANCODE_F1, KeyCode::F1},
        {SDL_SCANCODE_F12, KeyCode::F12},       {SDL_SCANCODE_UP, KeyCode::UpArrow},
        {SDL_SCANCODE_DOWN, KeyCode::DownArrow}, {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
        {SDL_SCANCODE_RIGHT, KeyCode::RightArrow}, {SDL_SCANCODE_RETURN, KeyCode::Return},
        {SDL_SCANCODE_ESCAPE, KeyCode::Escape}, {SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDL_SCANCODE_LCTRL, KeyCode::LeftControl}, {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
        {SDL_SCANCODE_RALT, KeyCode::RightAlt}, {SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon},
        {SDL_SCANCODE_GRAVE, KeyCode::BackQuote}, {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote},
        {SDL_SCANCODE_KP_0, KeyCode::Keypad0},  {SDL_SCANCODE_KP_9, KeyCode::Keypad9},
        {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter}, {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    };
    for (const auto& [scancode, key] : cases) {
        // Names are compared instead of enum values so that a failure prints readable keys.
        EXPECT_EQ(KeyCodeName(SdlInput::KeyFromScancode(scancode)), std::string(KeyCodeName(key))) << scancode;
    }
    // The first two lie just outside the table at either end and must not be used as an index. The
    // other two are valid scancodes that have no key here.
    for (int outside : {-1, int(SDL_NUM_SCANCODES), int(SDL_SCANCODE_APPLICATION), int(SDL_SCANCODE_UNKNOWN)}) {
        EXPECT_EQ(SdlInput::KeyFromScancode(outside), KeyCode::None) << outside;
    }
}

// Every keyboard key code is reached by exactly one scancode: a run of the table that is
// too short leaves a key out, one too long gives a key to a second scancode.
TEST(SdlInputKeys, EveryKeyboardKeyHasExactlyOneScancode) {
    // One counter per key code. Scancodes without a key all land on None, which neither loop below
    // looks at.
    std::vector<int> scancodes(keyCodeCount, 0);
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        ++scancodes[static_cast<std::size_t>(SdlInput::KeyFromScancode(scancode))];
    }
    // Relies on the order of KeyCode: the keyboard keys run from Backspace up to Mouse0, and the
    // mouse and pad buttons follow to the end.
    for (auto key = static_cast<std::size_t>(KeyCode::Backspace); key < static_cast<std::size_t>(KeyCode::Mouse0);
         ++key) {
        EXPECT_EQ(scancodes[key], 1) << KeyCodeName(static_cast<KeyCode>(key));
    }
    // No scancode may lead to a mouse or pad button, as those are set by other events.
    for (auto key = static_cast<std::size_t>(KeyCode::Mouse0); key < keyCodeCount; ++key) {
        EXPECT_EQ(scancodes[key], 0) << KeyCodeName(static_cast<KeyCode>(key));
    }
}

TEST_F(SdlInputTest, TextEventsArriveInTheNextPollOnce) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "ab");
    Send(typed);
    // Bytes outside ASCII have to pass through unchanged and be appended to the text already
    // waiting, not replace it.
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "\xC3\xA9");
    Send(typed);
    EXPECT_EQ(Frame().text, "ab\xC3\xA9");
    // The poll before took the text, so nothing may be typed twice.
    EXPECT_EQ(Frame().text, "");
}

TEST_F(SdlInputTest, KeysAreHeldFromDownToUp) {
    Send(KeyEvent(true, SDL_SCANCODE_LCTRL));
    EXPECT_TRUE(Frame().Held(KeyCode::LeftControl));
    EXPECT_TRUE(Frame().Held(KeyCode::LeftControl));  // no events: still held
    Send(KeyEvent(false, SDL_SCANCODE_LCTRL));
    const InputState released = Frame();
    EXPECT_FALSE(released.Held(KeyCode::LeftControl));
    // Checks the whole key set, so a release that left some other bit behind would fail too.
    EXPECT_TRUE(released.keys.none());
}

TEST_F(SdlInputTest, TapWithinOneFrameIsHeldForThatFrameOnly) {
    // Both keys are up again by the time of the poll. The input has to remember that they went
    // down, or a quick tap between two frames would be lost.
    Send({KeyEvent(true, SDL_SCANCODE_SPACE), KeyEvent(false, SDL_SCANCODE_SPACE),
          MouseButton(true, SDL_BUTTON_RIGHT, 0, 0), MouseButton(false, SDL_BUTTON_RIGHT, 0, 0)});
    const InputState tapped = Frame();
    EXPECT_TRUE(tapped.Held(KeyCode::Space));
    EXPECT_TRUE(tapped.Held(KeyCode::Mouse1));
    EXPECT_TRUE(Frame().keys.none());
}

TEST_F(SdlInputTest, MouseIsInDrawablePixelsFromTheBottomLeft) {
    // x is 100 * 2 = 200 and y is 600 - 50 * 2 = 500.
    Send(MouseMotion(100, 50));
    EXPECT_EQ(Frame().mousePosition, glm::vec2(200.0f, 500.0f));
    // No motion event is sent: a button event carries its own position, and the pointer has to
    // move there.
    Send(MouseButton(true, SDL_BUTTON_LEFT, 0, 300));
    InputState state = Frame();
    EXPECT_EQ(state.mousePosition, glm::vec2(0.0f, 0.0f));  // the window's bottom left
    EXPECT_TRUE(state.Held(KeyCode::Mouse0));
    Send({MouseButton(true, SDL_BUTTON_MIDDLE, 400, 0), MouseButton(false, SDL_BUTTON_LEFT, 400, 0)});
    state = Frame();
    // The point (400, 0) is the window's top right, hence the full drawable size.
    EXPECT_EQ(state.mousePosition, glm::vec2(800.0f, 600.0f));
    EXPECT_FALSE(state.Held(KeyCode::Mouse0));
    EXPECT_TRUE(state.Held(KeyCode::Mouse2));
    // Without SetMouseAsTouch the mouse buttons must not show up as fingers.
    EXPECT_TRUE(state.touches.empty());
}

TEST_F(SdlInputTest, FingerPhasesOverFrames) {
    struct Step {
        std::vector<SDL_Event> events;
        const char*            phase;  // as Phases() writes it
    };
    const SDL_FingerID finger = 7;
    // One poll per step, with an empty list for a frame without events. A finger that is down but
    // did not move reports S. In the last group down, motion and up come together; one poll can
    // report only one phase, so B comes first and E is kept for the next poll.
    const Step steps[] = {
        {{FingerEvent(SDL_FINGERDOWN, finger, 0.25f, 0.75f)}, "B"},
        {{}, "S"},
        {{FingerEvent(SDL_FINGERMOTION, finger, 0.5f, 0.5f)}, "M"},
        {{}, "S"},
        {{FingerEvent(SDL_FINGERUP, finger, 0.5f, 0.5f)}, "E"},
        {{}, "-"},
        // Down and up between two polls: Began, then Ended once.
        {{FingerEvent(SDL_FINGERDOWN, finger, 0.0f, 0.0f), FingerEvent(SDL_FINGERMOTION, finger, 0.1f, 0.1f),
          FingerEvent(SDL_FINGERUP, finger, 0.1f, 0.1f)},
         "B"},
        {{}, "E"},
        {{}, "-"},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        for (const SDL_Event& event : steps[i].events) Send(event);
        EXPECT_EQ(Phases(Frame(), static_cast<int>(finger)), steps[i].phase) << "step " << i;
    }
}

TEST_F(SdlInputTest, FingersAreIndependentAndInDrawablePixels) {
    Send({FingerEvent(SDL_FINGERDOWN, 1, 0.25f, 0.75f), FingerEvent(SDL_FINGERDOWN, 2, 1.0f, 0.0f)});
    InputState state = Frame();
    // An ASSERT, because the lines below index the list.
    ASSERT_EQ(state.touches.size(), 2u);
    // x is 0.25 * 800 = 200 and y is 600 - 0.75 * 600 = 150.
    EXPECT_EQ(state.touches[0].position, glm::vec2(200.0f, 150.0f));
    EXPECT_EQ(state.touches[1].position, glm::vec2(800.0f, 600.0f));
    Send({FingerEvent(SDL_FINGERMOTION, 2, 0.5f, 0.5f), FingerEvent(SDL_FINGERUP, 1, 0.25f, 0.75f)});
    state = Frame();
    EXPECT_EQ(Phases(state, 1) + Phases(state, 2), "EM");
    // The second finger is still at index 1, since the first stays in the list for the poll that
    // reports its end.
    EXPECT_EQ(state.touches[1].position, glm::vec2(400.0f, 300.0f));
    state = Frame();
    EXPECT_EQ(Phases(state, 1) + Phases(state, 2), "-S");
}

TEST_F(SdlInputTest, LosingFocusReleasesEverythingAndCancelsTouches) {
    Send({KeyEvent(true, SDL_SCANCODE_UP), MouseButton(true, SDL_BUTTON_LEFT, 1, 1),
          FingerEvent(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
    // Reports the touch as Began, so that the cancel below applies to a finger the game has
    // already seen.
    Frame();
    Send(FocusLost());
    InputState state = Frame();
    // No key-up or button-up was sent: the loss of focus alone has to release them, as their ups
    // may never reach this window.
    EXPECT_TRUE(state.keys.none());
    EXPECT_EQ(Phases(state, 3), "C");
    EXPECT_EQ(Phases(Frame(), 3), "-");
    // The ups that arrive after the focus came back change nothing.
    Send({KeyEvent(false, SDL_SCANCODE_UP), FingerEvent(SDL_FINGERUP, 3, 0.5f, 0.5f)});
    // The finger was dropped when it was cancelled, so its late up must not start or end a touch.
    EXPECT_TRUE(Frame().touches.empty());
}

TEST_F(SdlInputTest, MouseAsTouchMakesTheLeftButtonAFinger) {
    input.SetMouseAsTouch(true);
    const int mouseFinger = SdlInput::mouseTouchFingerId;
    Send({MouseButton(true, SDL_BUTTON_LEFT, 10, 20), FingerEvent(SDL_FINGERDOWN, 4, 0.5f, 0.5f)});
    InputState state = Frame();
    EXPECT_EQ(Phases(state, mouseFinger) + Phases(state, 4), "BB");
    // The mouse finger at (10, 20) becomes (20, 600 - 40) = (20, 560), and it is listed before the
    // real finger.
    EXPECT_EQ(state.touches[0].position, glm::vec2(20.0f, 560.0f));
    // The press is reported as a touch only; showing it as Mouse0 as well would give the game one
    // press twice.
    EXPECT_FALSE(state.Held(KeyCode::Mouse0));
    EXPECT_EQ(Phases(Frame(), mouseFinger), "S");
    Send(MouseMotion(30, 40));
    state = Frame();
    EXPECT_EQ(Phases(state, mouseFinger), "M");
    EXPECT_EQ(state.touches[0].position, glm::vec2(60.0f, 520.0f));
    // The pointer position is still kept up to date along with the finger.
    EXPECT_EQ(state.mousePosition, glm::vec2(60.0f, 520.0f));
    Send(MouseButton(false, SDL_BUTTON_LEFT, 30, 40));
    EXPECT_EQ(Phases(Frame(), mouseFinger), "E");
    EXPECT_EQ(Phases(Frame(), mouseFinger), "-");
    // The right button stays a mouse button; moving without the left button held is no touch.
    Send({MouseButton(true, SDL_BUTTON_RIGHT, 0, 0), MouseMotion(5, 5)});
    state = Frame();
    EXPECT_TRUE(state.Held(KeyCode::Mouse1));
    EXPECT_EQ(Phases(state, mouseFinger), "-");
}

// SDL makes up mouse events from touches: with the mouse a finger already, those would
// report one finger twice.
TEST_F(SdlInputTest, MouseAsTouchIgnoresMouseEventsMadeFromTouches) {
    input.SetMouseAsTouch(true);
    // The same spot in both units: half of 400 x 300 points is (200, 150). Only the id of the
    // mouse tells that the second event is a copy of the first.
    Send({FingerEvent(SDL_FINGERDOWN, 4, 0.5f, 0.5f), MouseButton(true, SDL_BUTTON_LEFT, 200, 150, SDL_TOUCH_MOUSEID)});
    const InputState state = Frame();
    ASSERT_EQ(state.touches.size(), 1u);
    EXPECT_EQ(state.touches[0].fingerId, 4);
}

TEST_F(SdlInputTest, SwitchingMouseAsTouchCancelsTheMouseFinger) {
    input.SetMouseAsTouch(true);
    Send(MouseButton(true, SDL_BUTTON_LEFT, 10, 20));
    Frame();
    // Switched while the button is still down, with no up event sent.
    input.SetMouseAsTouch(false);
    InputState state = Frame();
    // The finger ends as cancelled, not Ended, so the switch does not look like a lifted finger.
    // The button still held must not turn into a Mouse0 press either.
    EXPECT_EQ(Phases(state, SdlInput::mouseTouchFingerId), "C");
    EXPECT_FALSE(state.Held(KeyCode::Mouse0));
    Send(MouseButton(true, SDL_BUTTON_LEFT, 10, 20));
    state = Frame();
    EXPECT_TRUE(state.Held(KeyCode::Mouse0));
    EXPECT_TRUE(state.touches.empty());
}

// Starts the controller subsystem on construction and ends it on destruction, but only if the
// start worked, since SDL counts starts and stops in pairs.
struct ControllerSubsystem {
    bool subsystemOk = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    ~ControllerSubsystem() {
        if (subsystemOk) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
};

// Game controllers come from SDL's virtual joystick driver, which needs no device and no
// display but goes through SDL's real controller mapping and hot plug. The subsystem is the
// first base, so that it ends after the input has closed its pads.
class SdlPadTest : private ControllerSubsystem, public SdlInputTest {
protected:
    void SetUp() override {
        SdlInputTest::SetUp();
        // Skipping here keeps the test body from running. TearDown still runs, and finds no
        // devices to detach.
        if (!subsystemOk) GTEST_SKIP() << "no controller subsystem: " << SDL_GetError();
    }

    // Virtual devices belong to SDL and outlive the fixture; one left attached would be counted as
    // a pad by the next test. Each Detach takes one entry off the list, so the loop ends.
    void TearDown() override {
        while (!devices.empty()) Detach();
    }

    // The instance id of a new virtual controller, announced to the input as SDL does.
    SDL_JoystickID Attach() {
        // The last argument is the number of hats: none, as the d-pad is given as buttons.
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                     SDL_CONTROLLER_BUTTON_MAX, 0);
        // An EXPECT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_GE(device, 0) << SDL_GetError();
        // SDL numbers devices by an index that shifts when one is removed, while the instance id
        // stays the same as long as the device is attached. The id is what later events carry and
        // what Detach looks for.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        devices.push_back(id);
        DeliverSdlEvents();
        return id;
    }

    // Removes the pad attached last and needs at least one in the list. The current index is
    // searched by id, because earlier removals may have moved it.
    void Detach() {
        const SDL_JoystickID id = devices.back();
        devices.pop_back();
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == id) SDL_JoystickDetachVirtual(device);
        }
        DeliverSdlEvents();
    }

    // The update makes SDL notice changed devices and queue events for them; the loop then hands
    // the whole queue to the input.
    void DeliverSdlEvents() {
        SDL_GameControllerUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) Send(event);
    }

    // Builds an event for a pad without moving the virtual device, so a test can choose exact
    // values. The pad is named by instance id.
    static SDL_Event AxisEvent(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
        SDL_Event event{};
        event.type        = SDL_CONTROLLERAXISMOTION;
        event.caxis.which = pad;
        event.caxis.axis  = static_cast<Uint8>(axis);
        event.caxis.value = value;
        return event;
    }

    static SDL_Event ButtonEvent(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
        SDL_Event event{};
        event.type          = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.which = pad;
        event.cbutton.button = static_cast<Uint8>(button);
        return event;
    }

    std::vector<SDL_JoystickID> devices;
};

TEST_F(SdlPadTest, HotPlugAddsAndRemovesPads) {
    EXPECT_EQ(Frame().padCount, 0);
    const SDL_JoystickID pad = Attach();
    Attach();
    InputState state = Frame();
    EXPECT_EQ(state.padCount, 2);
    ASSERT_EQ(state.padNames.size(), 2u);
    EXPECT_FALSE(state.padNames[0].empty());
    // Left pressed on purpose, with no release before the pad is removed.
    Send(ButtonEvent(pad, SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_TRUE(Frame().Held(KeyCode::JoystickButton0));
    Detach();
    Detach();
    state = Frame();
    EXPECT_EQ(state.padCount, 0);
    EXPECT_TRUE(state.padNames.empty());
    // Removing the pad has to drop the A button it still held.
    EXPECT_TRUE(state.keys.none());
    Send(ButtonEvent(pad, SDL_CONTROLLER_BUTTON_B, true));  // a pad that is gone
    EXPECT_TRUE(Frame().keys.none());
}

// Either of two pads drives the game; pulling one out mid-press leaves nothing of it held.
TEST_F(SdlPadTest, UnpluggingOnePadKeepsTheOtherAndForgetsItsPresses) {
    const SDL_JoystickID first  = Attach();
    const SDL_JoystickID second = Attach();
    // Each pad holds a different button, and only the second pushes its stick, so whatever remains
    // after the removal can be traced to its pad.
    Send({ButtonEvent(first, SDL_CONTROLLER_BUTTON_A, true), ButtonEvent(second, SDL_CONTROLLER_BUTTON_B, true),
          AxisEvent(second, SDL_CONTROLLER_AXIS_LEFTY, -32768)});
    InputState state = Frame();
    EXPECT_TRUE(state.Held(KeyCode::JoystickButton0) && state.Held(KeyCode::JoystickButton1));
    Detach();  // the second
    state = Frame();
    EXPECT_EQ(state.padCount, 1);
    EXPECT_TRUE(state.Held(KeyCode::JoystickButton0));
    EXPECT_FALSE(state.Held(KeyCode::JoystickButton1));
    // The stick was fully up, at 1, when its pad went; a remembered value would keep the game
    // moving.
    EXPECT_EQ(state.PadAxis(InputState::LeftStickY), 0.0f);
    const SDL_JoystickID third = Attach();  // plugged in while the menu runs
    // The new pad is addressed by its own id, so the input must have opened it when it was
    // attached.
    Send(ButtonEvent(third, SDL_CONTROLLER_BUTTON_START, true));
    state = Frame();
    EXPECT_EQ(state.padCount, 2);
    EXPECT_TRUE(state.Held(KeyCode::JoystickButton5));
}

TEST_F(SdlPadTest, AxesFollowTheInputLayout) {
    struct Case {
        SDL_GameControllerAxis   axis;
        Sint16                   value;
        InputState::PadAxisIndex expectedAxis;
        float                    expected;
    };
    // SDL's y axes grow downwards and the state's upwards, so their sign flips: 16384 on the left
    // y gives -0.5. Triggers run from 0 to 1, and a negative value is cut to 0.
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, InputState::LeftStickX, 1.0f},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, InputState::LeftStickX, -1.0f},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, InputState::LeftStickY, 1.0f},  // pushed up
        {SDL_CONTROLLER_AXIS_LEFTY, 16384, InputState::LeftStickY, -0.5f},
        {SDL_CONTROLLER_AXIS_RIGHTX, -16384, InputState::RightStickX, -0.5f},
        {SDL_CONTROLLER_AXIS_RIGHTY, 32767, InputState::RightStickY, -1.0f},  // pulled down
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, InputState::LeftTrigger, 1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768, InputState::LeftTrigger, 0.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384, InputState::RightTrigger, 0.5f},
    };
    const SDL_JoystickID pad = Attach();
    for (const Case& c : cases) {
        Send(AxisEvent(pad, c.axis, c.value));
        const InputState state = Frame();
        // The tolerance covers the uneven range of Sint16: 32767 / 32768 is about 0.99997, and
        // 16384 / 32767 about 0.50002.
        EXPECT_NEAR(state.PadAxis(c.expectedAxis), c.expected, 1e-4f) << "SDL axis " << c.axis << " = " << c.value;
        for (int other = 0; other < InputState::PadAxisCount; ++other) {
            if (other != c.expectedAxis) {
                EXPECT_EQ(state.PadAxis(other), 0.0f) << "axis " << other;
            }
        }
        // Axis values stay until the next event, so without this reset the following case would
        // find a second axis away from zero.
        Send(AxisEvent(pad, c.axis, 0));
    }
}

// The same as above, but from SDL's own events of a moved stick: the fields read are right.
TEST_F(SdlPadTest, StickMovedOnTheDeviceReachesTheState) {
    Attach();
    // SDL finds only opened joysticks by instance id, so a non-null result also shows that the
    // input opened the pad when it was attached.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(devices.back());
    ASSERT_NE(joystick, nullptr);
    // These calls only change the virtual device. Events for the changes appear during the update
    // in DeliverSdlEvents.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    DeliverSdlEvents();
    const InputState state = Frame();
    EXPECT_NEAR(state.PadAxis(InputState::LeftStickY), 1.0f, 1e-4f);
    EXPECT_TRUE(state.Held(KeyCode::JoystickButton5));
}

TEST_F(SdlPadTest, ButtonsAndDPadAxesOfAllPadsCombine) {
    const SDL_JoystickID first  = Attach();
    const SDL_JoystickID second = Attach();
    // The two pads push x in opposite directions, 8192 (0.25) against -16384 (-0.5), so the result
    // tells how the values are combined.
    Send({ButtonEvent(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), ButtonEvent(second, SDL_CONTROLLER_BUTTON_DPAD_UP, true),
          ButtonEvent(second, SDL_CONTROLLER_BUTTON_START, true), AxisEvent(first, SDL_CONTROLLER_AXIS_LEFTX, 8192),
          AxisEvent(second, SDL_CONTROLLER_AXIS_LEFTX, -16384)});
    InputState state = Frame();
    state.Normalize();  // as Input does with every backend's report
    EXPECT_TRUE(state.Held(KeyCode::JoystickButton12));  // d-pad left
    EXPECT_TRUE(state.Held(KeyCode::JoystickButton10));  // d-pad up
    EXPECT_TRUE(state.Held(KeyCode::JoystickButton5));   // start
    // No d-pad axis was sent: -1 comes from the first pad's left button, and 1 on y from the
    // second pad's up button.
    EXPECT_EQ(state.PadAxis(InputState::DPadX), -1.0f);
    EXPECT_EQ(state.PadAxis(InputState::DPadY), 1.0f);
    // Adding the two would give -0.25, and taking the first pad alone 0.25.
    EXPECT_NEAR(state.PadAxis(InputState::LeftStickX), -0.5f, 1e-4f);  // the larger deflection
    // One pad letting go of a button leaves the other's held.
    Send({ButtonEvent(first, SDL_CONTROLLER_BUTTON_START, true), ButtonEvent(second, SDL_CONTROLLER_BUTTON_START, false),
          ButtonEvent(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false)});
    // The first poll takes in the events, and its state is not looked at. The second has no events
    // of its own, so it shows only what the pads still hold.
    Frame();
    state = Frame();
    state.Normalize();
    // The first pad pressed Start in the same batch in which the second let go, so the button has
    // to be tracked for each pad separately.
    EXPECT_TRUE(state.Held(KeyCode::JoystickButton5));
    EXPECT_FALSE(state.Held(KeyCode::JoystickButton12));
    // With its button released the d-pad axis has to return to the centre.
    EXPECT_EQ(state.PadAxis(InputState::DPadX), 0.0f);
}

}  // namespace
}  // namespace engine
