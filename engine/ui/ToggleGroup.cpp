/*
 * Tracks the registered toggles and turns the others off when one comes on. Toggle registers
 * itself and calls NotifyOn; the calls back into the others pass false, so they don't notify the
 * group again.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine::ui {

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool keep = allowSwitchOff;
    allowSwitchOff  = true;
    // Iterates over a copy, since listeners run by SetIsOn may register or unregister toggles.
    for (Toggle* t : std::vector<Toggle*>(toggles_)) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
    allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) { toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), toggle), toggles_.end()); }

void ToggleGroup::NotifyOn(Toggle* toggle, bool notify) {
    for (Toggle* t : std::vector<Toggle*>(toggles_))
        if (t != toggle) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
}

}  // namespace engine::ui
