/*
 * Turns touches on two neighbouring buttons into full-strength left or right turn commands. Start
 * lays the pair out, Update records which are touched and writes the command, and OnGui draws both
 * from those flags. With neither touched, no turn is written.
 */
#include "input/uibuttonsMovementTwoButtons.h"

#include "game/STATE.h"
#include "input/MicroTouch.h"
#include "input/MovementControlOptions.h"
#include "input/OnScreenButton.h"
#include "presentation/LAZY.h"

void uibuttonsMovementTwoButtons::Start() {
    const bool  southpaw = MovementControlOptions::IsSouthpaw(MovementControlOptions::movementControlType());
    const float w        = OnScreenButton::Side();
    // The left edge of the pair: on a screen 1000 wide with a side of 200 the buttons start at 0
    // and 200, or at 600 and 800 for southpaws.
    const float left     = southpaw ? OnScreenButton::ScreenW() - 2.0f * w : 0.0f;
    r_left_draw   = OnScreenButton::BottomSquare(left);
    r_right_draw  = OnScreenButton::BottomSquare(left + w);
    r_left_touch  = OnScreenButton::TouchColumn(r_left_draw);
    r_right_touch = OnScreenButton::TouchColumn(r_right_draw);
    t2d_left = t2d_right = LAZY::t2d_button_blank();
}

void uibuttonsMovementTwoButtons::Update() {
    // Gathered once, so both buttons are judged by the same set of touches.
    const std::vector<MicroTouch> touches = MicroTouch::GatherMicroTouches();
    leftPressed  = OnScreenButton::AnyInside(touches, r_left_touch);
    rightPressed = OnScreenButton::AnyInside(touches, r_right_touch);
    // Right is tested last, so it wins when both are held.
    if (leftPressed) {
        STATE::CommandedRelativeRotation = -1.0f;
        STATE::CommandedRotationStrength = 1.0f;
    }
    if (rightPressed) {
        STATE::CommandedRelativeRotation = 1.0f;
        STATE::CommandedRotationStrength = 1.0f;
    }
}

void uibuttonsMovementTwoButtons::OnGui() {
    OnScreenButton::Draw(r_left_draw, t2d_left, "left", leftPressed);
    OnScreenButton::Draw(r_right_draw, t2d_right, "right", rightPressed);
}
