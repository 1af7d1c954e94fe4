#pragma once

#include "engine/input/KeyCode.h"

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
// The d-pad is also reported as the DPadX and DPadY pad axes.
enum class PadButton : int {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, LeftStick, RightStick,
    DPadUp, DPadDown, DPadLeft, DPadRight, Misc, Guide, Paddle1, Paddle2, Paddle3, Paddle4,
    Count
};

static_assert(static_cast<int>(PadButton::Count) == padButtonCount, "every pad button has a key code");

inline KeyCode PadButtonKey(PadButton button) { return PadButtonKey(static_cast<int>(button)); }

}  // namespace engine
