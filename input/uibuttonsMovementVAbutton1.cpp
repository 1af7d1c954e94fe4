/*
 * Adds a VAButton to its own object and turns that button's sideways output into a full-strength
 * turn left or right.
 */
#include "input/uibuttonsMovementVAbutton1.h"

#include "engine/core/Object.h"
#include "game/STATE.h"
#include "input/MovementControlOptions.h"
#include "input/OnScreenButton.h"
#include "input/VAButton.h"

void uibuttonsMovementVAbutton1::Start() {
    const bool  southpaw = MovementControlOptions::IsSouthpaw(MovementControlOptions::movementControlType());
    const float w        = OnScreenButton::Side();
    VAButton*   button   = GetObject()->AddComponent<VAButton>();
    // Southpaws have fire and thrust at the left edge, so the ring area sits just beside them.
    button->SetR_downable({southpaw ? 2.0f * w : 0.0f, OnScreenButton::ScreenH() - w, 2.0f * w, w});
    button->label = "turn";
    vab           = button;
}

void uibuttonsMovementVAbutton1::Update() {
    VAButton* button = vab.Get();
    if (!button || !button->fingerDown) return;
    // The ring's own dead zone measures the whole vector, this one x alone: a nearly vertical drag
    // of (0.1, 0.9) passes the first but does not turn the ship.
    if (button->output.x < -DeadZone) {
        STATE::CommandedRelativeRotation = -1.0f;
        STATE::CommandedRotationStrength = 1.0f;
    } else if (button->output.x > DeadZone) {
        STATE::CommandedRelativeRotation = 1.0f;
        STATE::CommandedRotationStrength = 1.0f;
    }
}
