/*
 * Places the fire button once in Start, then commands fire in every Update that finds a touch
 * inside its touch column, and draws it in OnGui.
 */
#include "input/uibuttonsFireButton.h"

#include "game/STATE.h"
#include "input/MicroTouch.h"
#include "input/MovementControlOptions.h"
#include "input/OnScreenButton.h"
#include "presentation/LAZY.h"

void uibuttonsFireButton::Start() {
    // The handedness is read here only, so a changed scheme moves the button when Start runs
    // again.
    const bool southpaw = MovementControlOptions::IsSouthpaw(MovementControlOptions::movementControlType());
    r_fire1_draw  = OnScreenButton::BottomSquare(southpaw ? 0.0f : OnScreenButton::ScreenW() - OnScreenButton::Side());
    r_fire1_touch = OnScreenButton::TouchColumn(r_fire1_draw);
    t2d_fire1     = LAZY::t2d_button_blank();
}

void uibuttonsFireButton::Update() {
    pressed = OnScreenButton::AnyInside(MicroTouch::GatherMicroTouches(), r_fire1_touch);
    if (pressed) STATE::CommandedFire1 = true;
}

void uibuttonsFireButton::OnGui() { OnScreenButton::Draw(r_fire1_draw, t2d_fire1, "fire", pressed); }
