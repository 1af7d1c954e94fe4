/*
 * Runs the click listeners, but only while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

}  // namespace engine::ui
