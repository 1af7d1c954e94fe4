#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Graphic;
class ToggleGroup;

// An on/off Selectable; a click, tap or Submit flips it. `graphic` (a check mark) is shown while on
// (through its tint's alpha, so it should not also be a selectable's target graphic).
// In a group, turning one toggle on turns the group's others off, and the one that is on cannot
// be turned off by the player unless the group allows switching off.
class Toggle : public Selectable {
public:
    Event<bool>  onValueChanged;
    Ref<Graphic> graphic;

    bool         isOn() const { return isOn_; }
    void         SetIsOn(bool on);               // notifies only when the state changes
    void         SetIsOnWithoutNotify(bool on);  // the same, without listeners
    ToggleGroup* group() const;
    void         SetGroup(ToggleGroup* group);   // null: none

    void OnPointerClick(const PointerEvent& event) override;
    void OnSubmit() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();
    void Flip();

    bool             isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine::ui
