#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine::ui {

class Toggle;

// At most one of its toggles is on; with allowSwitchOff off, the player cannot turn the one that
// is on off (code still can, through SetIsOn).
class ToggleGroup : public engine::Component {
public:
    bool allowSwitchOff = false;

    const std::vector<Toggle*>& toggles() const { return toggles_; }
    bool    AnyTogglesOn() const;
    Toggle* ActiveToggle() const;  // the first one that is on; null: none
    void    SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    void NotifyOn(Toggle* toggle, bool notify);  // turns the others off

    std::vector<Toggle*> toggles_;
};

}  // namespace engine::ui
