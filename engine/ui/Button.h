#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

// A Selectable that runs its listeners on a click, a tap, or Submit while selected.
class Button : public Selectable {
public:
    Event<> onClick;

    void Press();  // runs the listeners when interactable and active: what every click does

    void OnPointerClick(const PointerEvent& event) override;
    void OnSubmit() override { Press(); }
};

}  // namespace engine::ui
