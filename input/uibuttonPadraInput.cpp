#include "input/uibuttonPadraInput.h"

#include "engine/input/Input.h"
#include "game/PlayerController1.h"
#include "game/STATE.h"
#include "input/MyInput.h"
#include "settings/configure.h"
#include "settings/SETTINGS.h"
#include "varpod/VPM.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

float uibuttonPadraInput::ShortestAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d <= -180.0f) d += 360.0f;
    else if (d > 180.0f) d -= 360.0f;
    return d;
}

bool uibuttonPadraInput::UsesRelativeSteering() {
    if (SETTINGS::IsThirdPersonCameraMode()) return true;
    const std::shared_ptr<Varpod> directional = VPM::Settings::EnableDPADDirectional();
    return !directional || !directional->bValue();
}

void uibuttonPadraInput::SteerRelative(float x, float y) {
    if (x < -DeadZone) {
        STATE::CommandedRelativeRotation = -1.0f;
        STATE::CommandedRotationStrength = 1.0f;
    }
    if (x > DeadZone) {
        STATE::CommandedRelativeRotation = 1.0f;
        STATE::CommandedRotationStrength = 1.0f;
    }
    if (y > DeadZone) STATE::CommandedThrust = 1.0f;
}

void uibuttonPadraInput::SteerDirectional(float x, float y) {
    PlayerController1* ship = STATE::pc1().Get();
    if ((std::fabs(x) < DeadZone && std::fabs(y) < DeadZone) || !ship) return;
    const float target = std::atan2(x, y) * 180.0f / glm::pi<float>();
    const float d      = ShortestAngle(ship->angle, target);
    if (std::fabs(d) <= OnTargetDegrees) return;
    STATE::CommandedRelativeRotation = d > 0.0f ? 1.0f : -1.0f;
    STATE::CommandedRotationStrength = std::min(std::fabs(d) / SlowTurnDegrees, 1.0f);
}

void uibuttonPadraInput::PadButtons() {
    const MyInput& in = MyInput::Instance();
    if (in.Button1() || in.TriggerRight()) STATE::CommandedFire1 = true;
    if (in.Button2() || in.TriggerLeft()) STATE::CommandedThrust = 1.0f;
    if (in.Button3() || in.Button4()) STATE::CommandedPhaze = true;
}

void uibuttonPadraInput::DesktopButtons() {
    using engine::Input;
    if (Input::GetAxisRaw(MyInput::s_Button4) > DeadZone) STATE::CommandedThrust = 1.0f;
    if (Input::GetAxisRaw(MyInput::s_Button1) > DeadZone || Input::GetAxisRaw(MyInput::s_Button2) > DeadZone ||
        Input::GetAxisRaw(MyInput::s_Button3) > DeadZone)
        STATE::CommandedFire1 = true;
    if (Input::GetAxisRaw(s_Phaze) > DeadZone) STATE::CommandedPhaze = true;
}

void uibuttonPadraInput::Update() {
    const MyInput& in = MyInput::Instance();
    const float    x  = in.AxisX1();
    const float    y  = in.AxisY1();
    if (UsesRelativeSteering()) SteerRelative(x, y);
    else SteerDirectional(x, y);
    if (configure::Instance().TV) PadButtons();
    else DesktopButtons();
}
