#include "engine/window/DefaultAxes.h"

#include "engine/input/Input.h"
#include "engine/input/PadButton.h"

namespace engine {

void DefineDefaultAxes() {
    // Each axis has one pad axis per definition, so a name with two pad axes has two definitions.
    const InputAxis axes[] = {
        {.name = "Horizontal", .positiveKey = KeyCode::RightArrow, .negativeKey = KeyCode::LeftArrow,
         .padAxis = InputState::LeftStickX},
        {.name = "Horizontal", .padAxis = InputState::DPadX},
        {.name = "Vertical", .positiveKey = KeyCode::UpArrow, .negativeKey = KeyCode::DownArrow,
         .padAxis = InputState::LeftStickY},
        {.name = "Vertical", .padAxis = InputState::DPadY},
        {.name = "Joy3", .padAxis = InputState::RightStickX},
        {.name = "Joy4", .padAxis = InputState::RightStickY},
        {.name = "Joy7", .padAxis = InputState::LeftTrigger},
        {.name = "Joy8", .padAxis = InputState::RightTrigger},
        {.name = "Fire1", .buttons = {KeyCode::LeftControl, KeyCode::RightControl, PadButtonKey(PadButton::A)}},
        {.name = "Fire2", .buttons = {PadButtonKey(PadButton::B)}},
        {.name = "Fire3", .buttons = {PadButtonKey(PadButton::X)}},
        {.name = "Jump", .buttons = {KeyCode::Space, PadButtonKey(PadButton::Y)}},
        {.name = "Phaze", .buttons = {KeyCode::Tab}},
        // Return is the keyboard's accept, never an escape, so it stays out of Submit. B is a
        // pad's back button; MyInput tells it apart from Fire2 during play.
        {.name = "Submit", .buttons = {PadButtonKey(PadButton::Start)}},
        {.name = "Cancel", .buttons = {KeyCode::Escape, PadButtonKey(PadButton::Back), PadButtonKey(PadButton::B)}},
    };
    for (const InputAxis& axis : axes) Input::DefineAxis(axis);
}

}  // namespace engine
