#include "input/uibuttonsMovementThrusterButton.h"

#include "game/STATE.h"
#include "input/MicroTouch.h"
#include "input/MovementControlOptions.h"
#include "input/OnScreenButton.h"
#include "presentation/LAZY.h"

void uibuttonsMovementThrusterButton::Start() {
    const bool  southpaw = MovementControlOptions::IsSouthpaw(MovementControlOptions::movementControlType());
    const float w        = OnScreenButton::Side();
    r_thrust_draw  = OnScreenButton::BottomSquare(southpaw ? w : OnScreenButton::ScreenW() - 2.0f * w);
    r_thrust_touch = OnScreenButton::TouchColumn(r_thrust_draw);
    t2d_thrust     = LAZY::t2d_button_blank();
}

void uibuttonsMovementThrusterButton::Update() {
    pressed = OnScreenButton::AnyInside(MicroTouch::GatherPressedGuiPoints(), r_thrust_touch);
    if (pressed) STATE::CommandedThrust = 1.0f;
}

void uibuttonsMovementThrusterButton::OnGui() { OnScreenButton::Draw(r_thrust_draw, t2d_thrust, "thrust", pressed); }
