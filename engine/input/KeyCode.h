#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// The one list of key codes: it makes both the enumerators and their names, so a name
// is always spelled exactly as its enumerator and the two can never drift apart.
// Mouse buttons and pad buttons are key codes too, so one bit set holds everything held.
#define ENGINE_KEY_CODES(X)                                                               \
    X(None)                                                                               \
    X(Backspace) X(Tab) X(Return) X(Escape) X(Space) X(Delete) X(Insert) X(Pause)         \
    X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow)                                    \
    X(Home) X(End) X(PageUp) X(PageDown)                                                  \
    X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt)      \
    X(CapsLock)                                                                           \
    X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M)                      \
    X(N) X(O) X(P) X(Q) X(R) X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z)                      \
    X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4)                                     \
    X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9)                                     \
    X(Keypad0) X(Keypad1) X(Keypad2) X(Keypad3) X(Keypad4)                                \
    X(Keypad5) X(Keypad6) X(Keypad7) X(Keypad8) X(Keypad9)                                \
    X(KeypadPeriod) X(KeypadDivide) X(KeypadMultiply) X(KeypadMinus) X(KeypadPlus)        \
    X(KeypadEnter)                                                                        \
    X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)            \
    X(Semicolon) X(Quote) X(BackQuote) X(Comma) X(Period) X(Slash) X(Backslash)           \
    X(Minus) X(Equals) X(LeftBracket) X(RightBracket)                                     \
    X(Mouse0) X(Mouse1) X(Mouse2)                                                         \
    X(JoystickButton0) X(JoystickButton1) X(JoystickButton2) X(JoystickButton3)           \
    X(JoystickButton4) X(JoystickButton5) X(JoystickButton6) X(JoystickButton7)           \
    X(JoystickButton8) X(JoystickButton9) X(JoystickButton10) X(JoystickButton11)         \
    X(JoystickButton12) X(JoystickButton13) X(JoystickButton14) X(JoystickButton15)       \
    X(JoystickButton16) X(JoystickButton17) X(JoystickButton18) X(JoystickButton19)

enum class KeyCode : uint16_t {
#define ENGINE_KEY_CODE_ENUMERATOR(name) name,
    ENGINE_KEY_CODES(ENGINE_KEY_CODE_ENUMERATOR)
#undef ENGINE_KEY_CODE_ENUMERATOR
    Count
};

constexpr std::size_t keyCodeCount     = static_cast<std::size_t>(KeyCode::Count);
constexpr int         mouseButtonCount = 3;   // Mouse0 (left), Mouse1 (right), Mouse2 (middle)
constexpr int         padButtonCount   = 20;  // JoystickButton0 .. JoystickButton19

// KeyCode::None for a name that is not exactly an enumerator's (case matters).
KeyCode     KeyCodeFromName(const std::string& name);
// "None" for a value outside the list.
const char* KeyCodeName(KeyCode code);

// Mouse0 + button and JoystickButton0 + button; KeyCode::None when out of range.
KeyCode     MouseButtonKey(int button);
KeyCode     PadButtonKey(int button);

}  // namespace engine
