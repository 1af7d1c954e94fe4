#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// The one list of key codes: it makes both the enumerators and their names, so a name
// is always spelled exactly as its enumerator and the two can never drift apart.
// Mouse buttons and pad buttons are key codes too, so one bit set holds everything held.
#define ENGINE_KEY_CODES(ITEM)                                                                                     \
    ITEM(None)                                                                                                     \
    ITEM(Backspace) ITEM(Tab) ITEM(Return) ITEM(Escape) ITEM(Space) ITEM(Delete) ITEM(Insert) ITEM(Pause)          \
    ITEM(UpArrow) ITEM(DownArrow) ITEM(LeftArrow) ITEM(RightArrow)                                                 \
    ITEM(Home) ITEM(End) ITEM(PageUp) ITEM(PageDown)                                                               \
    ITEM(LeftShift) ITEM(RightShift) ITEM(LeftControl) ITEM(RightControl) ITEM(LeftAlt) ITEM(RightAlt)             \
    ITEM(CapsLock)                                                                                                 \
    ITEM(A) ITEM(B) ITEM(C) ITEM(D) ITEM(E) ITEM(F) ITEM(G) ITEM(H) ITEM(I) ITEM(J) ITEM(K) ITEM(L) ITEM(M)        \
    ITEM(N) ITEM(O) ITEM(P) ITEM(Q) ITEM(R) ITEM(S) ITEM(T) ITEM(U) ITEM(V) ITEM(W) ITEM(X) ITEM(Y) ITEM(Z)        \
    ITEM(Alpha0) ITEM(Alpha1) ITEM(Alpha2) ITEM(Alpha3) ITEM(Alpha4)                                               \
    ITEM(Alpha5) ITEM(Alpha6) ITEM(Alpha7) ITEM(Alpha8) ITEM(Alpha9)                                               \
    ITEM(Keypad0) ITEM(Keypad1) ITEM(Keypad2) ITEM(Keypad3) ITEM(Keypad4)                                          \
    ITEM(Keypad5) ITEM(Keypad6) ITEM(Keypad7) ITEM(Keypad8) ITEM(Keypad9)                                          \
    ITEM(KeypadPeriod) ITEM(KeypadDivide) ITEM(KeypadMultiply) ITEM(KeypadMinus) ITEM(KeypadPlus)                  \
    ITEM(KeypadEnter)                                                                                              \
    ITEM(F1) ITEM(F2) ITEM(F3) ITEM(F4) ITEM(F5) ITEM(F6) ITEM(F7) ITEM(F8) ITEM(F9) ITEM(F10) ITEM(F11) ITEM(F12) \
    ITEM(Semicolon) ITEM(Quote) ITEM(BackQuote) ITEM(Comma) ITEM(Period) ITEM(Slash) ITEM(Backslash)               \
    ITEM(Minus) ITEM(Equals) ITEM(LeftBracket) ITEM(RightBracket)                                                  \
    ITEM(Mouse0) ITEM(Mouse1) ITEM(Mouse2)                                                                         \
    ITEM(JoystickButton0) ITEM(JoystickButton1) ITEM(JoystickButton2) ITEM(JoystickButton3)                        \
    ITEM(JoystickButton4) ITEM(JoystickButton5) ITEM(JoystickButton6) ITEM(JoystickButton7)                        \
    ITEM(JoystickButton8) ITEM(JoystickButton9) ITEM(JoystickButton10) ITEM(JoystickButton11)                      \
    ITEM(JoystickButton12) ITEM(JoystickButton13) ITEM(JoystickButton14) ITEM(JoystickButton15)                    \
    ITEM(JoystickButton16) ITEM(JoystickButton17) ITEM(JoystickButton18) ITEM(JoystickButton19)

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
