/*
 * Translates SDL events into the engine's input state. HandleEvent takes events as they arrive and
 * updates held keys, typed text, the mouse, touches and one Pad per open controller; Poll then
 * copies all that into an InputState and clears what counts for one poll only. Presses are kept
 * both as held and as went down, so a tap that starts and ends between two polls is still seen.
 * Positions are converted to drawable pixels with y upward, which needs SetVieport to have been
 * given the current sizes.
 */
#include "engine/window/SdlInput.h"

#include "engine/input/PadButton.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <SDL2/SDL.h>

namespace engine {

namespace {

constexpr float       padAxisMaxValue = 32767.0f;  // SDL's axes run -32768..32767

// Runs of consecutive scancodes that map onto runs of consecutive key codes.
struct ScancodeRun {
    // The run is mapped by adding the same offset to both ends, so the scancodes and the key codes
    // must both be consecutive over the whole count.
    SDL_Scancode first;
    KeyCode      firstKey;
    int          count = 1;
};

constexpr ScancodeRun scancodeRuns[] = {
    {SDL_SCANCODE_A, KeyCode::A, 26},
    {SDL_SCANCODE_1, KeyCode::Alpha1, 9},  // SDL orders the digit row as on the keyboard: 1..9, 0
    {SDL_SCANCODE_0, KeyCode::Alpha0},
    {SDL_SCANCODE_F1, KeyCode::F1, 12},
    {SDL_SCANCODE_KP_1, KeyCode::Keypad1, 9},
    {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
    {SDL_SCANCODE_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDL_SCANCODE_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDL_SCANCODE_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDL_SCANCODE_KP_MINUS, KeyCode::KeypadMinus},
    {SDL_SCANCODE_KP_PLUS, KeyCode::KeypadPlus},
    {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
    {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_MINUS, KeyCode::Minus},
    {SDL_SCANCODE_EQUALS, KeyCode::Equals},
    {SDL_SCANCODE_LEFTBRACKET, KeyCode::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, KeyCode::RightBracket},
    {SDL_SCANCODE_BACKSLASH, KeyCode::Backslash},
    {SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote},
    {SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
    {SDL_SCANCODE_COMMA, KeyCode::Comma},
    {SDL_SCANCODE_PERIOD, KeyCode::Period},
    {SDL_SCANCODE_SLASH, KeyCode::Slash},
    {SDL_SCANCODE_CAPSLOCK, KeyCode::CapsLock},
    {SDL_SCANCODE_PAUSE, KeyCode::Pause},
    {SDL_SCANCODE_INSERT, KeyCode::Insert},
    {SDL_SCANCODE_DELETE, KeyCode::Delete},
    {SDL_SCANCODE_HOME, KeyCode::Home},
    {SDL_SCANCODE_END, KeyCode::End},
    {SDL_SCANCODE_PAGEUP, KeyCode::PageUp},
    {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDL_SCANCODE_UP, KeyCode::UpArrow},
    {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
    {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
    {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
    {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    {SDL_SCANCODE_LALT, KeyCode::LeftAlt},
    {SDL_SCANCODE_RALT, KeyCode::RightAlt},
};

using ScancodeTable = std::array<KeyCode, SDL_NUM_SCANCODES>;

// Scancodes that no run names stay None, which SetHeld ignores.
ScancodeTable MakeScancodeTable() {
    ScancodeTable table;
    table.fill(KeyCode::None);
    for (const ScancodeRun& run : scancodeRuns) {
        for (int i = 0; i < run.count; ++i) {
            // With i = 2 the run that starts at A maps SDL's C to the scancode two after A and to
            // KeyCode::A + 2.
            table[run.first + i] = static_cast<KeyCode>(static_cast<int>(run.firstKey) + i);
        }
    }
    return table;
}

struct MouseButtonMapping {
    int sdlButton;
    int button;  // Mouse0 + button
};

constexpr MouseButtonMapping mouseButtons[] = {
    {SDL_BUTTON_LEFT, 0},
    {SDL_BUTTON_RIGHT, 1},
    {SDL_BUTTON_MIDDLE, 2},
};

// Buttons beyond the three listed give None, so SetHeld drops them.
KeyCode MouseKey(int sdlButton) {
    for (const MouseButtonMapping& mapping : mouseButtons) {
        if (mapping.sdlButton == sdlButton) return MouseButtonKey(mapping.button);
    }
    return KeyCode::None;
}

struct PadButtonMapping {
    SDL_GameControllerButton sdlButton;
    PadButton                button;
};

constexpr PadButtonMapping padButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DPadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DPadRight},
    {SDL_CONTROLLER_BUTTON_MISC1, PadButton::Misc},
    {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::Guide},
    {SDL_CONTROLLER_BUTTON_PADDLE1, PadButton::Paddle1},
    {SDL_CONTROLLER_BUTTON_PADDLE2, PadButton::Paddle2},
    {SDL_CONTROLLER_BUTTON_PADDLE3, PadButton::Paddle3},
    {SDL_CONTROLLER_BUTTON_PADDLE4, PadButton::Paddle4},
};

// Goes through the table instead of casting, so the engine's numbering does not depend on SDL's.
// -1 marks a button with no counterpart, which SetPadButton ignores.
int PadButtonIndex(int sdlButton) {
    for (const PadButtonMapping& mapping : padButtons) {
        if (mapping.sdlButton == sdlButton) return static_cast<int>(mapping.button);
    }
    return -1;
}

enum class AxisRange { Stick, InvertedStick, Trigger };

struct PadAxisMapping {
    SDL_GameControllerAxis    sdlAxis;
    InputState::PadAxisIndex  axis;
    AxisRange                 range;
};

// SDL's stick y grows downwards; ours grows upwards.
constexpr PadAxisMapping padAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, InputState::LeftStickX, AxisRange::Stick},
    {SDL_CONTROLLER_AXIS_LEFTY, InputState::LeftStickY, AxisRange::InvertedStick},
    {SDL_CONTROLLER_AXIS_RIGHTX, InputState::RightStickX, AxisRange::Stick},
    {SDL_CONTROLLER_AXIS_RIGHTY, InputState::RightStickY, AxisRange::InvertedStick},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, InputState::LeftTrigger, AxisRange::Trigger},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, InputState::RightTrigger, AxisRange::Trigger},
};

// The negative end has one step more than the positive: -32768 / 32767 is slightly below -1, hence
// the clamp. An inverted stick pushed fully up, -32768, gives 1.
float NormalizedAxis(AxisRange range, int value) {
    const float scaled = static_cast<float>(value) / padAxisMaxValue;
    switch (range) {
    case AxisRange::Stick: return std::clamp(scaled, -1.0f, 1.0f);
    case AxisRange::InvertedStick: return -std::clamp(scaled, -1.0f, 1.0f);
    case AxisRange::Trigger: break;
    }
    // Some drivers report a released trigger as the bottom of the full range.
    return std::clamp(scaled, 0.0f, 1.0f);
}

}  // namespace

// The state of one open controller. Each entry owns its SDL handle, which ClosePad or the
// destructor closes. The instance id identifies the pad in later events; its place in the list can
// change when another pad is removed.
struct SdlInput::Pad {
    int                                         instanceId = -1;
    SDL_GameController*                         controller = nullptr;
    std::array<float, InputState::PadAxisCount> axes{};
    std::bitset<padButtonCount>                 held;
    std::bitset<padButtonCount>                 wentDown;  // since the last poll
};

KeyCode SdlInput::KeyFromScancode(int scancode) {
    // Built on the first call and shared from then on.
    static const ScancodeTable table = MakeScancodeTable();
    return scancode >= 0 && scancode < SDL_NUM_SCANCODES ? table[scancode] : KeyCode::None;
}

// Defined here, where Pad is a complete type, as the list of pads needs it.
SdlInput::SdlInput() = default;

SdlInput::~SdlInput() {
    for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
}

void SdlInput::SetViewport(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    drawableSize_   = glm::vec2(drawableSize);
    // A window of 800 by 600 points with a drawable of 1600 by 1200 has 2 pixels per point. A
    // window without area, which would divide by zero, falls back to 1.
    pixelsPerPoint_ = windowSize.x > 0 && windowSize.y > 0 ? drawableSize_ / glm::vec2(windowSize) : glm::vec2(1.0f);
}

void SdlInput::SetMouseAsTouch(bool on) {
    if (on == mouseAsTouch_) return;
    // Ends a press made in the old mode, since its release will take the other route and would
    // leave the touch or Mouse0 stuck down.
    touches_.Cancel(mouseTouchFingerId);
    SetHeld(KeyCode::Mouse0, false);
    mouseAsTouch_ = on;
}

void SdlInput::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event.key.keysym.scancode, event.type == SDL_KEYDOWN); break;
    case SDL_TEXTINPUT: typed_ += event.text.text; break;
    case SDL_MOUSEMOTION:
        // SDL can make mouse events out of touches, and further down touches out of the mouse.
        // While the mouse acts as a touch both kinds are skipped, or one contact would count
        // twice.
        if (mouseAsTouch_ && event.motion.which == SDL_TOUCH_MOUSEID) break;
        HandleMouseMotion(WindowToPixels(float(event.motion.x), float(event.motion.y)));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (mouseAsTouch_ && event.button.which == SDL_TOUCH_MOUSEID) break;
        HandleMouseButton(event.button.button, WindowToPixels(float(event.button.x), float(event.button.y)),
                          event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (mouseAsTouch_ && event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        const int       id       = static_cast<int>(event.tfinger.fingerId);
        const glm::vec2 position = NormalizedToPixels(event.tfinger.x, event.tfinger.y);
        if (event.type == SDL_FINGERDOWN) touches_.Down(id, position);
        else if (event.type == SDL_FINGERMOTION) touches_.Move(id, position);
        else touches_.Up(id, position);
        break;
    }
    // SDL passes a device index when a pad is added but an instance id when it is removed and in
    // its button and axis events, so the two must not be mixed up.
    case SDL_CONTROLLERDEVICEADDED: OpenPad(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: ClosePad(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        SetPadButton(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION: SetPadAxis(event.caxis.which, event.caxis.axis, event.caxis.value); break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) HandleFocusLost();
        break;
    default: break;
    }
}

void SdlInput::Poll(long /*frame*/, InputState& out) {
    // Adding the keys that went down reports a tap already released for one poll. This assignment
    // has to come before ReportPads, which adds the pad buttons to the same state.
    out.keys          = held_ | wentDown_;
    out.mousePosition = mouse_;
    touches_.Report(out.touches);
    ReportPads(out);
    // The swap hands over the text without copying it, and typed_ gets the old contents of
    // out.text, so it must be cleared.
    out.text.swap(typed_);
    typed_.clear();

    // Cleared only after everything has been reported; the held bits stay until a release or a
    // loss of focus.
    wentDown_.reset();
    for (Pad& pad : pads_) pad.wentDown.reset();
    touches_.Age();
}

void SdlInput::SetTextInput(bool on) {
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
    // Drops text typed before the switch, so a newly focused field does not receive it.
    typed_.clear();
}

void SdlInput::HandleKey(int scancode, bool down) { SetHeld(KeyFromScancode(scancode), down); }

void SdlInput::HandleMouseButton(int sdlButton, glm::vec2 position, bool down) {
    mouse_ = position;
    // The left button becomes a finger with a reserved id and does not set Mouse0. The other
    // buttons remain mouse buttons in both modes.
    if (mouseAsTouch_ && sdlButton == SDL_BUTTON_LEFT) {
        if (down) touches_.Down(mouseTouchFingerId, position);
        else touches_.Up(mouseTouchFingerId, position);
        return;
    }
    SetHeld(MouseKey(sdlButton), down);
}

void SdlInput::HandleMouseMotion(glm::vec2 position) {
    mouse_ = position;
    if (mouseAsTouch_) touches_.Move(mouseTouchFingerId, position);
}

// The window will not hear about releases while another one has the focus.
void SdlInput::HandleFocusLost() {
    // The went-down bits are left alone, so a press made just before the focus was lost still
    // reaches the next poll.
    held_.reset();
    for (Pad& pad : pads_) pad.held.reset();
    touches_.CancelAll();
}

void SdlInput::SetHeld(KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    // The key code itself is the bit's index in both sets.
    const auto bit = static_cast<std::size_t>(key);
    held_.set(bit, down);
    // A release does not clear this bit; only Poll does.
    if (down) wentDown_.set(bit);
}

glm::vec2 SdlInput::WindowToPixels(float x, float y) const {
    // SDL's y runs down from the top of the window and ours up from the bottom: at 2 pixels per
    // point and a height of 1200, y = 100 becomes 1200 - 200 = 1000.
    return {x * pixelsPerPoint_.x, drawableSize_.y - y * pixelsPerPoint_.y};
}

glm::vec2 SdlInput::NormalizedToPixels(float x, float y) const {
    // Finger positions are fractions of the window, so the drawable size alone is enough: y = 0.25
    // at a height of 1200 gives 900.
    return {x * drawableSize_.x, (1.0f - y) * drawableSize_.y};
}

void SdlInput::OpenPad(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;
    const int instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL announces the pads present at start-up, which may already be open.
    if (FindPad(instanceId) != nullptr) {
        // SDL counts how often a controller is opened, so this gives back only the extra reference
        // and the existing entry keeps working.
        SDL_GameControllerClose(controller);
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    pads_.push_back({instanceId, controller});
    // Names and pads are parallel lists, so both are appended together. SDL may have no name for a
    // pad, and a string cannot be built from null.
    padNames_.emplace_back(name != nullptr ? name : unnamedPadName);
}

void SdlInput::ClosePad(int instanceId) {
    for (std::size_t i = 0; i < pads_.size(); ++i) {
        if (pads_[i].instanceId != instanceId) continue;
        SDL_GameControllerClose(pads_[i].controller);
        // The same index is erased from both lists to keep names and pads in step. The pads behind
        // it move up, so pointers from FindPad are not valid after this.
        pads_.erase(pads_.begin() + static_cast<std::ptrdiff_t>(i));
        padNames_.erase(padNames_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

SdlInput::Pad* SdlInput::FindPad(int instanceId) {
    for (Pad& pad : pads_) {
        if (pad.instanceId == instanceId) return &pad;
    }
    return nullptr;
}

void SdlInput::SetPadButton(int instanceId, int sdlButton, bool down) {
    Pad*      pad    = FindPad(instanceId);
    const int button = PadButtonIndex(sdlButton);
    // Events for a pad that is not open, or for a button outside the table, are ignored.
    if (pad == nullptr || button < 0) return;
    pad->held.set(static_cast<std::size_t>(button), down);
    if (down) pad->wentDown.set(static_cast<std::size_t>(button));
}

void SdlInput::SetPadAxis(int instanceId, int sdlAxis, int value) {
    Pad* pad = FindPad(instanceId);
    if (pad == nullptr) return;
    for (const PadAxisMapping& mapping : padAxes) {
        // An SDL axis missing from the table matches nothing and leaves the pad unchanged.
        if (mapping.sdlAxis == sdlAxis) pad->axes[mapping.axis] = NormalizedAxis(mapping.range, value);
    }
}

// Buttons of all pads add up; per axis the pad deflected most wins (the d-pad axes follow the
// buttons in InputState::Normalize).
void SdlInput::ReportPads(InputState& out) const {
    for (const Pad& pad : pads_) {
        // As with the keys, a button tapped between two polls is still reported once.
        const std::bitset<padButtonCount> buttons = pad.held | pad.wentDown;
        for (int button = 0; button < padButtonCount; ++button) {
            if (buttons.test(static_cast<std::size_t>(button))) out.SetHeld(PadButtonKey(button));
        }
        for (int axis = 0; axis < InputState::PadAxisCount; ++axis) {
            // Compared by size, stored with the sign: pads at 0.3 and -0.8 give -0.8, and on a tie
            // the earlier pad stays. Values already in out compete as well, so stale ones would
            // survive.
            if (std::fabs(pad.axes[axis]) > std::fabs(out.padAxes[axis])) out.padAxes[axis] = pad.axes[axis];
        }
    }
    out.padCount = padCount();
    out.padNames = padNames_;
}

}  // namespace engine
