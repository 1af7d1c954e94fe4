/*
 * Evaluates one axis definition against a given input state, keeping nothing between calls. Keys
 * and pad are read separately, then compared by magnitude.
 */
#include "engine/input/InputAxis.h"

#include <algorithm>
#include <cmath>

namespace engine {

float InputAxis::RawValue(const InputState& state) const {
    const float keys = (PositiveHeld(state) ? 1.0f : 0.0f) - (NegativeHeld(state) ? 1.0f : 0.0f);
    const float pad  = PadValue(state);
    // A held key's 1 beats a pad at 0.8, but opposite keys cancel to 0 and let the pad through.
    return std::fabs(pad) > std::fabs(keys) ? pad : keys;
}

bool InputAxis::ButtonHeld(const InputState& state) const {
    return PositiveHeld(state) || NegativeHeld(state) || std::fabs(PadValue(state)) > buttonPadThreshold;
}

bool InputAxis::PositiveHeld(const InputState& state) const {
    const auto held = [&state](KeyCode key) { return state.Held(key); };
    return held(positiveKey) || held(altPositiveKey) || std::any_of(buttons.begin(), buttons.end(), held);
}

bool InputAxis::NegativeHeld(const InputState& state) const {
    return state.Held(negativeKey) || state.Held(altNegativeKey);
}

float InputAxis::PadValue(const InputState& state) const {
    // Clamping comes first, so a reading of 1.2 inverts to exactly -1.
    const float value = std::clamp(state.PadAxis(padAxis), -1.0f, 1.0f) * (invert ? -1.0f : 1.0f);
    return std::fabs(value) > padDeadZone ? value : 0.0f;
}

}  // namespace engine
