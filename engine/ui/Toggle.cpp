/*
 * Keeps an on/off state and passes each change to the check mark, the group and the listeners.
 * Clicks and Submit go through Flip, which applies the player's restrictions, while code calls the
 * setters directly; both end in Set. The toggle is registered with its group only while active and
 * enabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

ToggleGroup* Toggle::group() const { return group_.Get(); }

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(this);
    group_ = group;
    if (group != nullptr && isActiveAndEnabled()) {
        group->Register(this);
        if (isOn_) group->NotifyOn(this, true);
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    // The state changes before anyone is told, so a listener that sets the same value again
    // returns at the check above.
    isOn_ = on;
    ShowGraphic();
    // The group goes first, so this toggle's listeners already find the others off.
    if (ToggleGroup* g = group_.Get(); g != nullptr && on && isActiveAndEnabled()) g->NotifyOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

// What the player does: in a group that does not allow switching off, the toggle that is on stays on.
void Toggle::Flip() {
    if (!IsInteractable()) return;
    if (ToggleGroup* g = group_.Get(); g != nullptr && isOn_ && !g->allowSwitchOff && isActiveAndEnabled()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) { Flip(); }
void Toggle::OnSubmit() { Flip(); }

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) {
        glm::vec4 tint = g->tint();
        tint.a         = isOn_ ? 1.0f : 0.0f;
        g->SetTint(tint);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->Register(this);
        if (isOn_) g->NotifyOn(this, true);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(this);
    Selectable::OnDisable();
}

}  // namespace engine::ui
