#pragma once

#include "engine/input/InputState.h"

#include <string>
#include <vector>

namespace engine {

// One definition of a named axis of the input settings. Several definitions may share a
// name (say arrow keys in one, the left stick in another); Input combines them.
struct InputAxis {
    static constexpr int   noPadAxis          = -1;
    static constexpr float padDeadZone        = 0.001f;
    static constexpr float buttonPadThreshold = 0.5f;

    std::string          name;
    KeyCode              positiveKey    = KeyCode::None;
    KeyCode              negativeKey    = KeyCode::None;
    KeyCode              altPositiveKey = KeyCode::None;
    KeyCode              altNegativeKey = KeyCode::None;
    int                  padAxis        = noPadAxis;  // an InputState::PadAxisIndex
    bool                 invert         = false;      // of the pad axis
    std::vector<KeyCode> buttons;                     // keys and pad buttons that give +1 while held

    // Unsmoothed: +1 while a positive key or button is held, -1 while a negative key is
    // held (0 with both), unless the pad axis outside its dead zone has a larger magnitude.
    float RawValue(const InputState& state) const;
    // Held as a button: any of its keys or buttons (negative ones too) is held, or the pad
    // axis is deflected beyond buttonPadThreshold either way.
    bool  ButtonHeld(const InputState& state) const;

private:
    bool  PositiveHeld(const InputState& state) const;
    bool  NegativeHeld(const InputState& state) const;
    float PadValue(const InputState& state) const;
};

}  // namespace engine
