/*
 * Writes turn, thrust and fire commands from four held keys. K is tested after J and wins when
 * both are held; a key that is up writes nothing.
 */
#include "input/uibuttonsJKLSemiKeys.h"

#include "engine/input/Input.h"
#include "game/STATE.h"

void uibuttonsJKLSemiKeys::Update() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKey(KeyCode::J)) {
        STATE::CommandedRelativeRotation = -1.0f;
        STATE::CommandedRotationStrength = 1.0f;
    }
    if (Input::GetKey(KeyCode::K)) {
        STATE::CommandedRelativeRotation = 1.0f;
        STATE::CommandedRotationStrength = 1.0f;
    }
    if (Input::GetKey(KeyCode::L)) STATE::CommandedThrust = 1.0f;
    if (Input::GetKey(KeyCode::Semicolon)) STATE::CommandedFire1 = true;
}
