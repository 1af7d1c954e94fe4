/*
 * Commands thrust from a touch button, either while it is touched or latched by successive
 * touches. Start places it, Update keeps the touch and latch state, and OnGui shows that state.
 */
#include "input/uibuttonsMovementThrusterButton.h"

#include "game/STATE.h"
#include "input/MicroTouch.h"
#include "input/MovementControlOptions.h"
#include "input/OnScreenButton.h"
#include "presentation/LAZY.h"
#include "settings/Accessibility.h"

void uibuttonsMovementThrusterButton::Start() {
    const bool  southpaw = MovementControlOptions::IsSouthpaw(MovementControlOptions::movementControlType());
    const float w        = OnScreenButton::Side();
    // One button width in from the edge, which leaves the corner to the fire button: on a screen
    // 1000 wide with a side of 200, x is 600, or 200 for southpaws.
    r_thrust_draw  = OnScreenButton::BottomSquare(southpaw ? w : OnScreenButton::ScreenW() - 2.0f * w);
    r_thrust_touch = OnScreenButton::TouchColumn(r_thrust_draw);
    t2d_thrust     = LAZY::t2d_button_blank();
}

// Held, it thrusts; with toggled thrust a new touch switches thrust on until the next one.
void uibuttonsMovementThrusterButton::Update() {
    const bool touched = OnScreenButton::AnyInside(MicroTouch::GatherPressedGuiPoints(), r_thrust_touch);
    // Only the change from no finger to some finger counts, so a second finger added to the first
    // does not toggle again.
    const bool newTouch = touched && !wasTouched_;
    wasTouched_         = touched;
    pressed             = touched;
    if (Accessibility::ToggleThrust()) {
        if (newTouch) thrustOn_ = !thrustOn_;
    } else {
        thrustOn_ = touched;
    }
    if (thrustOn_) STATE::CommandedThrust = 1.0f;
}

void uibuttonsMovementThrusterButton::OnGui() {
    // The button stays lit while thrust is latched, even with no finger on it.
    OnScreenButton::Draw(r_thrust_draw, t2d_thrust, Accessibility::ToggleThrust() && thrustOn_ ? "thrust on" : "thrust",
                         pressed || thrustOn_);
}
