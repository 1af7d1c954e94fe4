/*
 * Keeps the chosen touch scheme in the preferences and in a per-context cache, and builds the
 * button components that match it. Reads go through movementControlType, which fills the cache on
 * first use; writes go through the integer setter, which checks the range and updates both places.
 * Setting a type leaves the buttons on screen as they are until CreateAppropriateButtons runs, as
 * Advance does.
 */
#include "input/MovementControlOptions.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "input/OrientationChangeSensor.h"
#include "settings/configure.h"
#include "input/uibuttonPadraInput.h"
#include "input/uibuttonsFireButton.h"
#include "input/uibuttonsMovementAnalogCircularButton1.h"
#include "input/uibuttonsMovementThrusterButton.h"
#include "input/uibuttonsMovementTwoButtons.h"
#include "input/uibuttonsMovementVAbutton1.h"
#include "settings/SETTINGS.h"

#include <cctype>

MovementControlState& MovementControlState::Get() { return engine::Context::Current().Get<MovementControlState>(); }


MovementControlType MovementControlOptions::movementControlType() {
    // Zero in the cache means not read yet. Loading through the setter also repairs the store: a
    // missing entry gives 2, the default, while a stored 0 or 7 fails the range check and becomes
    // 1.
    if (cachedType_ == static_cast<int>(MovementControlType::NOT_CHOSEN_YET))
        SetMovementControlType(engine::Prefs::GetInt(s_MovementControlType, static_cast<int>(MovementControlType_DEFAULT)));
    return static_cast<MovementControlType>(cachedType_());
}

void MovementControlOptions::SetMovementControlType(int type) {
    // This fallback is also the wrap-around of Advance: from scheme 4 it passes 5, which is out of
    // range and becomes 1.
    if (type < static_cast<int>(MovementControlType_FIRST) || type >= static_cast<int>(MovementControlType_MAXIMUM))
        type = static_cast<int>(MovementControlType::FOURBUTTONS);
    cachedType_ = type;
    engine::Prefs::SetInt(s_MovementControlType, type);
}

void MovementControlOptions::SetMovementControlType(MovementControlType type) { SetMovementControlType(static_cast<int>(type)); }

void MovementControlOptions::Advance() {
    SetMovementControlType(static_cast<int>(movementControlType()) + 1);
    CreateAppropriateButtons();
}

bool MovementControlOptions::IsSouthpaw(MovementControlType type) {
    return type == MovementControlType::FOURBUTTONS_SOUTHPAW || type == MovementControlType::ANALOGBUTTON1_SOUTHPAW;
}

std::string MovementControlOptions::GetMovementControlName(int type) {
    if (type < 0 || type >= static_cast<int>(MovementControlTypeStrings.size())) return "Undefined";
    std::string name = MovementControlTypeStrings[static_cast<size_t>(type)];
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::string MovementControlOptions::GetMovementControlName(MovementControlType type) {
    return GetMovementControlName(static_cast<int>(type));
}

void MovementControlOptions::CreateAppropriateButtons() {
    // The name check keeps a handle left over from an earlier engine (tests) from hitting a stranger.
    if (engine::Object* old = goControls().Get(); old && old->name() == s_GoControlsName) engine::Destroy(old);
    goControls = {};

    const MovementControlType type = movementControlType();
    if (type == MovementControlType::NOT_CHOSEN_YET) return;

    engine::Object* controls = engine::CreateObject(s_GoControlsName);
    goControls               = controls;
    // With the TV flag set, only the pad component is added: no touch buttons and no size sensor.
    if (configure::Instance().TV) {
        controls->AddComponent<uibuttonPadraInput>();
        return;
    }
    // The sensor calls this same function when the screen size changes, and each rebuild makes a
    // new sensor under the new controls object.
    OrientationChangeSensor::Create(controls, CreateAppropriateButtons);

    const bool analog = type == MovementControlType::ANALOGBUTTON1 || type == MovementControlType::ANALOGBUTTON1_SOUTHPAW;
    // Southpaw types get the same components as their right-handed partners; the camera mode
    // matters only for the analog types.
    if (!analog) controls->AddComponent<uibuttonsMovementTwoButtons>();
    else if (SETTINGS::IsThirdPersonCameraMode()) controls->AddComponent<uibuttonsMovementVAbutton1>();
    else controls->AddComponent<uibuttonsMovementAnalogCircularButton1>();
    controls->AddComponent<uibuttonsMovementThrusterButton>();
    controls->AddComponent<uibuttonsFireButton>();
}

