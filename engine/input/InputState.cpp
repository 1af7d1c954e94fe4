/*
 * Adjusts a polled state in place: d-pad buttons feed their axes, and sticks near rest are
 * centred.
 */
#include "engine/input/InputState.h"

#include <cmath>

namespace engine {

namespace {

float Pressed(const InputState& state, PadButton button) { return state.Held(PadButtonKey(button)) ? 1.0f : 0.0f; }

void KeepLarger(float& axis, float value) {
    if (std::fabs(value) > std::fabs(axis)) axis = value;
}

void CentreInsideDeadZone(float& x, float& y) {
    // The test uses the stick's distance, not each axis: (0.12, 0.12) is about 0.17 out and
    // survives, though both parts are below 0.15.
    if (std::hypot(x, y) >= InputState::stickDeadZone) return;
    x = 0.0f;
    y = 0.0f;
}

}  // namespace

void InputState::Normalize() {
    KeepLarger(padAxes[DPadX], Pressed(*this, PadButton::DPadRight) - Pressed(*this, PadButton::DPadLeft));
    KeepLarger(padAxes[DPadY], Pressed(*this, PadButton::DPadUp) - Pressed(*this, PadButton::DPadDown));
    CentreInsideDeadZone(padAxes[LeftStickX], padAxes[LeftStickY]);
    CentreInsideDeadZone(padAxes[RightStickX], padAxes[RightStickY]);
}

}  // namespace engine
