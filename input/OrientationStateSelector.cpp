/*
 * Activates one list of objects and deactivates the other, depending on whether the screen is
 * wider than high. OnEnable applies the state unconditionally; Update does so only when the
 * orientation has changed.
 */
#include "input/OrientationStateSelector.h"

#include "engine/core/Object.h"
#include "engine/platform/Platform.h"

bool OrientationStateSelector::IsLandscapeNow() {
    return engine::Platform::Get().ScreenHeight() < engine::Platform::Get().ScreenWidth();
}

void OrientationStateSelector::ApplyAndRecordOrientationState() {
    CurrentLSState = IsLandscapeNow();
    for (const engine::ObjectRef& ref : LandscapeEnable)
        if (engine::Object* o = ref.Get()) o->SetActive(CurrentLSState);
    // Applied second, so an object in both lists follows the portrait rule.
    for (const engine::ObjectRef& ref : PortraitEnable)
        if (engine::Object* o = ref.Get()) o->SetActive(!CurrentLSState);
}

void OrientationStateSelector::OnEnable() { ApplyAndRecordOrientationState(); }

void OrientationStateSelector::Update() {
    if (IsLandscapeNow() != CurrentLSState) ApplyAndRecordOrientationState();
}
