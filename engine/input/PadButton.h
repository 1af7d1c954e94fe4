#pragma once

#include "engine/input/KeyCode.h"

#include <string>

namespace engine {

// How the buttons of a game controller are numbered as JoystickButton0..19, whatever the
// controller's make: SDL's controller database puts every pad into this one layout, named
// after the Xbox pad's buttons (A at the bottom of the diamond, B right, X left, Y top).
//
//    0 A          5 Start           10 DPadUp      15 Guide
//    1 B          6 LeftShoulder    11 DPadDown    16 Paddle1
//    2 X          7 RightShoulder   12 DPadLeft    17 Paddle2
//    3 Y          8 LeftStick       13 DPadRight   18 Paddle3
//    4 Back       9 RightStick      14 Misc        19 Paddle4
//
// The d-pad is also reported as the DPadX and DPadY pad axes (InputState::Normalize).
#define ENGINE_PAD_BUTTONS(ITEM)                                                                                    \
    ITEM(A) ITEM(B) ITEM(X) ITEM(Y) ITEM(Back) ITEM(Start) ITEM(LeftShoulder)                                       \
    ITEM(RightShoulder) ITEM(LeftStick) ITEM(RightStick) ITEM(DPadUp) ITEM(DPadDown) ITEM(DPadLeft) ITEM(DPadRight) \
    ITEM(Misc) ITEM(Guide) ITEM(Paddle1) ITEM(Paddle2) ITEM(Paddle3) ITEM(Paddle4)

enum class PadButton : int {
#define ENGINE_PAD_BUTTON_ENUMERATOR(name) name,
    ENGINE_PAD_BUTTONS(ENGINE_PAD_BUTTON_ENUMERATOR)
#undef ENGINE_PAD_BUTTON_ENUMERATOR
    Count
};

static_assert(static_cast<int>(PadButton::Count) == padButtonCount, "every pad button has a key code");

inline KeyCode PadButtonKey(PadButton button) { return PadButtonKey(static_cast<int>(button)); }

// The scripted input's names: "Pad" + the enumerator ("PadA", "PadStart", "PadDPadUp").
// KeyCode::None for any other name.
KeyCode     PadButtonKeyFromName(const std::string& name);
std::string PadButtonName(PadButton button);

}  // namespace engine
