/*
 * Turns a finger in a bottom corner of the screen into an absolute heading for the ship. Start
 * fixes a square touch area and a smaller drawn one, and Update takes the angle from the centre of
 * the drawn one.
 */
#include "input/uibuttonsMovementAnalogCircularButton1.h"

#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "game/STATE.h"
#include "input/MicroTouch.h"
#include "input/MovementControlOptions.h"
#include "input/OnScreenButton.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

float uibuttonsMovementAnalogCircularButton1::NominalControlAreaHeight() {
    return OnScreenButton::TouchHeightFraction * OnScreenButton::M();
}

void uibuttonsMovementAnalogCircularButton1::Start() {
    const bool  southpaw = MovementControlOptions::IsSouthpaw(MovementControlOptions::movementControlType());
    const float s        = NominalControlAreaHeight();
    const float sw       = OnScreenButton::ScreenW();
    const float sh       = OnScreenButton::ScreenH();
    // With s = 400 the picture is 340 wide and ends 30 above the bottom. It starts 30 from the
    // left, or for southpaws at sw - 340, so its centre is then not that of the touch square.
    r_motion_touch = {southpaw ? sw - s : 0.0f, sh - s, s, s};
    // Flush with the right edge for southpaws, inset at the left otherwise.
    r_motion_draw  = {southpaw ? sw - DrawFraction * s : DrawInset * s, sh - (1.0f - DrawInset) * s, DrawFraction * s,
                      DrawFraction * s};
    t2d_motion     = engine::Resources::Load<engine::Texture>(s_Texture);
}

void uibuttonsMovementAnalogCircularButton1::Update() {
    // Cleared before the scan, so lifting the finger ends the command; the last angle stays in
    // STATE.
    STATE::IsCommandingAbsoluteRotation = false;
    pressed                             = false;
    const glm::vec2 centre = r_motion_draw.center();
    for (const glm::vec2 p : MicroTouch::GatherPressedGuiPoints()) {
        if (!r_motion_touch.Contains(p)) continue;
        STATE::IsCommandingAbsoluteRotation = true;
        pressed                             = true;
        // GUI y grows downwards, hence the minus: a finger straight above the centre gives 0, one
        // straight to the right 90. With several fingers inside, the last one scanned sets the
        // angle.
        STATE::CommandedAbsoluteAngle       = std::atan2(p.x - centre.x, -(p.y - centre.y)) * 180.0f / glm::pi<float>();
    }
}

void uibuttonsMovementAnalogCircularButton1::OnGui() { OnScreenButton::Draw(r_motion_draw, t2d_motion, "turn\n\n\n", pressed); }
