/*
 * Turns bound keys, the left stick and the triggers into the STATE commands for turning, thrust,
 * fire and phase. Each Update steers first, by relative or directional steering, then reads the
 * buttons and settles thrust last, because SteerRelative and Buttons may both raise thrustHeld_,
 * which Thrust then consumes. A command is written only while its input is active; nothing here
 * puts one back to zero.
 */
#include "input/uibuttonPadraInput.h"

#include "engine/input/Input.h"
#include "engine/input/PadButton.h"
#include "game/PlayerController1.h"
#include "game/STATE.h"
#include "input/Bindings.h"
#include "input/MyInput.h"
#include "settings/Accessibility.h"
#include "settings/configure.h"
#include "settings/SETTINGS.h"
#include "varpod/VPM.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

// fmod keeps the sign of the difference and leaves it within one turn, so a single correction is
// enough: from 350 to 10 gives -340, then 20. Exactly -180 becomes 180, so a half turn has one
// fixed direction.
float uibuttonPadraInput::ShortestAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d <= -180.0f) d += 360.0f;
    else if (d > 180.0f) d -= 360.0f;
    return d;
}

// Directional steering needs both a camera other than third person and a setting that exists and
// is true; a null setting means relative steering.
bool uibuttonPadraInput::UsesRelativeSteering() {
    if (SETTINGS::IsThirdPersonCameraMode()) return true;
    const std::shared_ptr<Varpod> directional = VPM::Settings::EnableDPADDirectional();
    return !directional || !directional->bValue();
}

// The left stick alone: its keys and the d-pad come through the bindings.
float uibuttonPadraInput::Stick(const char* axis, int padAxis) {
    // The axis is defined on the first read only, so the later frames just query it.
    if (!engine::Input::HasAxis(axis)) engine::Input::DefineAxis({.name = axis, .padAxis = padAxis});
    return engine::Input::GetAxisRaw(axis);
}

void uibuttonPadraInput::SteerRelative() {
    const Bindings& b = Bindings::Instance();
    const float     x = Stick(s_StickX, engine::InputState::LeftStickX);
    const float     y = Stick(s_StickY, engine::InputState::LeftStickY);
    // Past the dead zone the turn has full strength, so a stick at 0.3 turns as hard as one at
    // 1.0. Right is tested second and wins if both are held.
    if (b.Held(Action::TurnLeft) || x < -DeadZone) {
        STATE::CommandedRelativeRotation = -1.0f;
        STATE::CommandedRotationStrength = 1.0f;
    }
    if (b.Held(Action::TurnRight) || x > DeadZone) {
        STATE::CommandedRelativeRotation = 1.0f;
        STATE::CommandedRotationStrength = 1.0f;
    }
    if (y > DeadZone) thrustHeld_ = true;
}

void uibuttonPadraInput::SteerDirectional(float x, float y) {
    PlayerController1* ship = STATE::pc1().Get();
    // Input is ignored only if both axes are inside the dead zone: x = 0.1 with y = 0.5 still
    // steers. The null test must come before ship->angle is read.
    if ((std::fabs(x) < DeadZone && std::fabs(y) < DeadZone) || !ship) return;
    // With x as the first argument the angle counts from stick up towards the right: (0, 1) gives
    // 0, (1, 0) gives 90.
    const float target = std::atan2(x, y) * 180.0f / glm::pi<float>();
    const float d      = ShortestAngle(ship->angle, target);
    // Close enough counts as arrived; otherwise tiny differences of changing sign could keep the
    // ship twitching about the target.
    if (std::fabs(d) <= OnTargetDegrees) return;
    STATE::CommandedRelativeRotation = d > 0.0f ? 1.0f : -1.0f;
    // 2.5 degrees off gives strength 0.5; from 5 degrees on it is capped at 1.
    STATE::CommandedRotationStrength = std::min(std::fabs(d) / SlowTurnDegrees, 1.0f);
}

// The arrow keys and the d-pad steer in directional steering, so there they do not thrust.
bool uibuttonPadraInput::ThrustKeyHeld(bool directional) {
    const Bindings& b = Bindings::Instance();
    // Held would also count the steering keys, so directional steering walks the thrust bindings
    // key by key instead.
    if (!directional) return b.Held(Action::Thrust);
    for (Bindings::Device device : {Bindings::Device::Keyboard, Bindings::Device::Pad}) {
        for (engine::KeyCode k : b.Table().Get(Action::Thrust, device)) {
            const bool steers = k == engine::KeyCode::UpArrow || k == engine::KeyCode::DownArrow ||
                                k == engine::KeyCode::LeftArrow || k == engine::KeyCode::RightArrow ||
                                k == engine::PadButtonKey(engine::PadButton::DPadUp) ||
                                k == engine::PadButtonKey(engine::PadButton::DPadDown) ||
                                k == engine::PadButtonKey(engine::PadButton::DPadLeft) ||
                                k == engine::PadButtonKey(engine::PadButton::DPadRight);
            if (!steers && engine::Input::GetKey(k)) return true;
        }
    }
    return false;
}

// Triggers keep their television meaning: left thrusts, right fires.
void uibuttonPadraInput::Buttons(bool directional) {
    const Bindings& b  = Bindings::Instance();
    const MyInput&  in = MyInput::Instance();
    const bool      tv = configure::Instance().TV;
    if (ThrustKeyHeld(directional) || (tv && in.TriggerLeft())) thrustHeld_ = true;
    if (b.Held(Action::Fire) || (tv && in.TriggerRight())) STATE::CommandedFire1 = true;
    if (b.Held(Action::Phase)) STATE::CommandedPhaze = true;
}

// Holding thrusts; with toggled thrust each new press switches it on or off.
void uibuttonPadraInput::Thrust() {
    const bool pressed = thrustHeld_ && !thrustWasHeld_;
    // Recorded in both modes, after the comparison above, so a key held for many frames counts as
    // one press.
    thrustWasHeld_     = thrustHeld_;
    if (Accessibility::ToggleThrust()) {
        if (pressed) thrustOn_ = !thrustOn_;
    } else {
        thrustOn_ = thrustHeld_;
    }
    if (thrustOn_) STATE::CommandedThrust = 1.0f;
    // The readers only ever set this flag; left standing, it would keep thrust held after the key
    // is released.
    thrustHeld_ = false;
}

void uibuttonPadraInput::Update() {
    const bool relative = UsesRelativeSteering();
    if (relative) SteerRelative();
    else SteerDirectional(MyInput::Instance().AxisX1(), MyInput::Instance().AxisY1());
    Buttons(!relative);
    Thrust();
}
