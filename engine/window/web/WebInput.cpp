/*
 * Gathers browser keyboard, mouse, touch and gamepad input for the engine. Emscripten callbacks
 * registered by the constructor receive the object as their user pointer and forward each event to
 * a member, which updates the held keys, typed text, mouse position or touches. Poll hands the
 * gathered state over and starts the next frame; pads send no events here and are sampled during
 * Poll. Positions arrive in CSS pixels and are converted with the scale from SetViewport, so that
 * has to be current before events come in.
 */
#include "engine/window/web/WebInput.h"

#include "engine/input/PadButton.h"
#include "engine/input/Touch.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Runs of KeyboardEvent.code names that map onto runs of consecutive key codes: "Key" + 'A'..'Z', ...
struct CodeRun {
    const char* prefix;
    char        first;  // the character after the prefix for the run's first key, '\0' for a single name
    KeyCode     firstKey;
    // Stays 1 for single names, where KeyFromCode does not read it.
    int         count = 1;
};

// KeyFromCode takes the first run that fits the whole name. A run longer than one relies on its
// key codes being consecutive in KeyCode, in the order of the characters.
constexpr CodeRun codeRuns[] = {
    {"Key", 'A', KeyCode::A, 26},
    {"Digit", '0', KeyCode::Alpha0, 10},
    {"Numpad", '0', KeyCode::Keypad0, 10},
    {"NumpadDecimal", '\0', KeyCode::KeypadPeriod},
    {"NumpadDivide", '\0', KeyCode::KeypadDivide},
    {"NumpadMultiply", '\0', KeyCode::KeypadMultiply},
    {"NumpadSubtract", '\0', KeyCode::KeypadMinus},
    {"NumpadAdd", '\0', KeyCode::KeypadPlus},
    {"NumpadEnter", '\0', KeyCode::KeypadEnter},
    {"Enter", '\0', KeyCode::Return},
    {"Escape", '\0', KeyCode::Escape},
    {"Backspace", '\0', KeyCode::Backspace},
    {"Tab", '\0', KeyCode::Tab},
    {"Space", '\0', KeyCode::Space},
    {"Minus", '\0', KeyCode::Minus},
    {"Equal", '\0', KeyCode::Equals},
    {"BracketLeft", '\0', KeyCode::LeftBracket},
    {"BracketRight", '\0', KeyCode::RightBracket},
    {"Backslash", '\0', KeyCode::Backslash},
    {"Semicolon", '\0', KeyCode::Semicolon},
    {"Quote", '\0', KeyCode::Quote},
    {"Backquote", '\0', KeyCode::BackQuote},
    {"Comma", '\0', KeyCode::Comma},
    {"Period", '\0', KeyCode::Period},
    {"Slash", '\0', KeyCode::Slash},
    {"CapsLock", '\0', KeyCode::CapsLock},
    {"Pause", '\0', KeyCode::Pause},
    {"Insert", '\0', KeyCode::Insert},
    {"Delete", '\0', KeyCode::Delete},
    {"Home", '\0', KeyCode::Home},
    {"End", '\0', KeyCode::End},
    {"PageUp", '\0', KeyCode::PageUp},
    {"PageDown", '\0', KeyCode::PageDown},
    {"ArrowUp", '\0', KeyCode::UpArrow},
    {"ArrowDown", '\0', KeyCode::DownArrow},
    {"ArrowLeft", '\0', KeyCode::LeftArrow},
    {"ArrowRight", '\0', KeyCode::RightArrow},
    {"ControlLeft", '\0', KeyCode::LeftControl},
    {"ControlRight", '\0', KeyCode::RightControl},
    {"ShiftLeft", '\0', KeyCode::LeftShift},
    {"ShiftRight", '\0', KeyCode::RightShift},
    {"AltLeft", '\0', KeyCode::LeftAlt},
    {"AltRight", '\0', KeyCode::RightAlt},
};

// The browser keeps these: reload, developer tools; F11 is the window's own fullscreen toggle.
constexpr const char* browserKeys[] = {"F5", "F11", "F12"};

// The W3C "standard" gamepad layout, button index -> ours; 6 and 7 are the analogue triggers.
constexpr PadButton standardButtons[] = {
    PadButton::A, PadButton::B, PadButton::X, PadButton::Y, PadButton::LeftShoulder, PadButton::RightShoulder,
    PadButton::Count, PadButton::Count, PadButton::Back, PadButton::Start, PadButton::LeftStick, PadButton::RightStick,
    PadButton::DPadUp, PadButton::DPadDown, PadButton::DPadLeft, PadButton::DPadRight, PadButton::Guide,
};
// Both entries in the table are PadButton::Count, so the button loop in ReportPads skips them and
// their analogue values are reported as axes instead.
constexpr int leftTriggerButton  = 6;
constexpr int rightTriggerButton = 7;

// The pointer is the `this` given at registration, so the object must stay at its address until
// the destructor has removed the callbacks.
WebInput& Self(void* user) { return *static_cast<WebInput*>(user); }

// The result decides whether the browser's default action is suppressed: true suppresses it.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    return Self(user).Key(e->code, e->key, type == EMSCRIPTEN_EVENT_KEYDOWN, e->ctrlKey || e->metaKey);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    const glm::vec2 css(static_cast<float>(e->targetX), static_cast<float>(e->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) Self(user).MouseMove(css);
    else Self(user).MouseButton(e->button, css, type == EMSCRIPTEN_EVENT_MOUSEDOWN);
    return EM_TRUE;
}

// Handled touches make no mouse events of the browser's, so one gesture never counts twice.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    // These numbers are the cases of the switch in WebInput::Finger: 0 down, 1 move, 2 up, 3
    // cancel. Change both together.
    const int what = type == EMSCRIPTEN_EVENT_TOUCHSTART ? 0 : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? 1
                   : type == EMSCRIPTEN_EVENT_TOUCHEND   ? 2 : 3;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that are merely still on the screen. Without this test,
        // lifting one finger would end the touches of the others too.
        if (!t.isChanged) continue;
        Self(user).Finger(static_cast<int>(t.identifier), {static_cast<float>(t.targetX), static_cast<float>(t.targetY)},
                          what);
    }
    return EM_TRUE;
}

}  // namespace

KeyCode WebInput::KeyFromCode(const char* code) {
    if (code == nullptr) return KeyCode::None;
    for (const CodeRun& run : codeRuns) {
        const size_t length = std::strlen(run.prefix);
        if (std::strncmp(code, run.prefix, length) != 0) continue;
        const char* rest = code + length;
        if (run.first == '\0') {
            if (*rest == '\0') return run.firstKey;
            continue;
        }
        // "KeyC" leaves "C", index 2, and gives KeyCode::A + 2. "NumpadAdd" also matches the
        // prefix "Numpad", but its rest "Add" is longer than one character, so the search goes on
        // to its own entry.
        const int index = *rest - run.first;
        if (rest[0] != '\0' && rest[1] == '\0' && index >= 0 && index < run.count)
            return static_cast<KeyCode>(static_cast<int>(run.firstKey) + index);
    }
    // "F1".."F12"
    if (code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        // "F12" gives 12 and so F1 + 11; "F13" is out of range and falls through to None.
        const int number = std::atoi(code + 1);
        if (number >= 1 && number <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + number - 1);
    }
    return KeyCode::None;
}

WebInput::WebInput(const char* canvasSelector) : canvas_(canvasSelector) {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    // Keys are listened for on the window, so they arrive without the canvas having focus.
    emscripten_set_keydown_callback(window, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(window, this, EM_TRUE, OnKey);
    emscripten_set_mousedown_callback(canvas_, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(window, this, EM_TRUE, OnMouse);  // a release outside the canvas too
    emscripten_set_mousemove_callback(canvas_, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas_, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas_, this, EM_TRUE, OnTouch);
}

WebInput::~WebInput() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    // A null callback removes the handler. Each registration in the constructor needs its
    // counterpart here with the same target, or the browser would go on calling into a destroyed
    // object.
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(canvas_, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(canvas_, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(canvas_, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(canvas_, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(canvas_, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(canvas_, nullptr, EM_TRUE, nullptr);
}

void WebInput::SetViewport(glm::vec2 cssSize, glm::ivec2 drawableSize) {
    drawableSize_ = glm::vec2(drawableSize);
    // A canvas of 800x600 CSS pixels with a 1600x1200 drawable gives a scale of 2 on both axes. A
    // canvas without area gets scale 1, which avoids dividing by zero.
    pixelsPerCss_ = cssSize.x > 0.0f && cssSize.y > 0.0f ? drawableSize_ / cssSize : glm::vec2(1.0f);
}

void WebInput::FocusLost() {
    // The key releases may go to another window, so the keys would otherwise stay held. wentDown_
    // is kept: a key pressed just before the loss is still reported by the next Poll.
    held_.reset();
    touches_.CancelAll();
}

void WebInput::Poll(long /*frame*/, InputState& out) {
    // wentDown_ keeps a key that was pressed and released between two polls visible for one frame.
    // This assignment replaces the whole set, so it must come before ReportPads, which adds pad
    // buttons to it.
    out.keys          = held_ | wentDown_;
    out.mousePosition = mouse_;
    touches_.Report(out.touches);
    ReportPads(out);
    // The swap leaves the caller's previous text in typed_, so it has to be cleared afterwards.
    out.text.swap(typed_);
    typed_.clear();
    wentDown_.reset();
    // Ageing moves the touches on to the next frame, so it follows Report.
    touches_.Age();
}

void WebInput::SetTextInput(bool on) {
    textInput_ = on;
    // Text not yet polled is dropped when switching either way.
    typed_.clear();
}

bool WebInput::Key(const char* code, const char* key, bool down, bool ctrlOrMeta) {
    for (const char* browserKey : browserKeys) {
        if (std::strcmp(code, browserKey) == 0) return false;
    }
    // One character of text, not a named key such as "Enter" (UTF-8: one lead byte, continuations after).
    const size_t length = std::strlen(key);
    // "é" is the bytes C3 A9, a lead byte and a continuation, and passes. "Enter" has five bytes
    // and starts with 45 hex, so it fails.
    const bool   character = length > 0 && (length == 1 || (static_cast<unsigned char>(key[0]) >= 0xC0 &&
                             std::all_of(key + 1, key + length, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; })));
    if (down && textInput_ && !ctrlOrMeta && character) typed_ += key;
    const KeyCode keyCode = KeyFromCode(code);
    // Ctrl+C still marks C as held, though it types nothing and the false result leaves the
    // shortcut to the browser.
    SetHeld(keyCode, down);
    return keyCode != KeyCode::None && !ctrlOrMeta;  // the page must not scroll on arrows and space
}

void WebInput::MouseButton(int button, glm::vec2 css, bool down) {
    mouse_ = ToPixels(css);
    constexpr int ours[] = {0, 2, 1};  // the browser counts left, middle, right
    // Browser button 1 (middle) becomes 2 and button 2 (right) becomes 1. Further buttons only
    // update the position.
    if (button >= 0 && button < 3) SetHeld(MouseButtonKey(ours[button]), down);
}

void WebInput::MouseMove(glm::vec2 css) { mouse_ = ToPixels(css); }

void WebInput::Finger(int id, glm::vec2 css, int what) {
    const glm::vec2 position = ToPixels(css);
    switch (what) {
    case 0: touches_.Down(id, position); break;
    case 1: touches_.Move(id, position); break;
    case 2: touches_.Up(id, position); break;
    default: touches_.Cancel(id); break;
    }
}

void WebInput::SetHeld(KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    const auto bit = static_cast<std::size_t>(key);
    // A release clears only held_; the mark in wentDown_ lasts until Poll has reported it.
    held_.set(bit, down);
    if (down) wentDown_.set(bit);
}

glm::vec2 WebInput::ToPixels(glm::vec2 css) const {
    // Flips y to a bottom-left origin: with scale 2 and a drawable height of 1200, CSS (100, 50)
    // becomes (200, 1100).
    return {css.x * pixelsPerCss_.x, drawableSize_.y - css.y * pixelsPerCss_.y};
}

// Buttons of all pads add up; per axis the pad deflected most wins, as on desktops. Only pads with
// the standard layout are read: any other numbers its buttons as it likes.
void WebInput::ReportPads(InputState& out) {
    padNames_.clear();
    // Takes the snapshot that the count and status calls below read, so it has to come first.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent pad;
        // Slots can be empty after a pad is unplugged, so a failed one is skipped rather than
        // ending the loop.
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) continue;
        if (std::strcmp(pad.mapping, "standard") != 0) continue;
        padNames_.emplace_back(pad.id);
        // Limits the loop to what both the pad and the table have.
        const int buttons = std::min(pad.numButtons, static_cast<int>(std::size(standardButtons)));
        for (int b = 0; b < buttons; ++b) {
            if (standardButtons[b] != PadButton::Count && pad.digitalButton[b])
                out.SetHeld(PadButtonKey(static_cast<int>(standardButtons[b])));
        }
        // The order is that of InputState's pad axes. An axis or trigger the pad lacks counts as 0
        // and so never displaces another pad's value.
        const float axes[InputState::PadAxisCount] = {
            pad.numAxes > 0 ? static_cast<float>(pad.axis[0]) : 0.0f,
            pad.numAxes > 1 ? -static_cast<float>(pad.axis[1]) : 0.0f,  // the browser's y grows downwards
            pad.numAxes > 2 ? static_cast<float>(pad.axis[2]) : 0.0f,
            pad.numAxes > 3 ? -static_cast<float>(pad.axis[3]) : 0.0f,
            0.0f, 0.0f,
            pad.numButtons > leftTriggerButton ? static_cast<float>(pad.analogButton[leftTriggerButton]) : 0.0f,
            pad.numButtons > rightTriggerButton ? static_cast<float>(pad.analogButton[rightTriggerButton]) : 0.0f,
        };
        for (int axis = 0; axis < InputState::PadAxisCount; ++axis) {
            const float value = std::clamp(axes[axis], -1.0f, 1.0f);
            // The sign survives the comparison: -0.8 beats 0.5, and a tie keeps the earlier value.
            // padAxes is not reset here, so whatever the caller left in it takes part.
            if (std::fabs(value) > std::fabs(out.padAxes[axis])) out.padAxes[axis] = value;
        }
    }
    out.padCount = static_cast<int>(padNames_.size());
    out.padNames = padNames_;
}

}  // namespace engine
