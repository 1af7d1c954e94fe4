/*
 * Builds each frame's pointer from the first touch or the mouse, comparing with the previous
 * pointer to find the moment a press starts or a mouse button goes up.
 */
#include "engine/gui/GuiPointer.h"

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

constexpr int primaryMouseButton = 0;

glm::vec2 FromScreen(glm::vec2 screen) {
    return {screen.x, static_cast<float>(Platform::Get().ScreenHeight()) - screen.y};
}

}  // namespace

GuiPointer GuiPointer::Read(const GuiPointer& previous) {
    GuiPointer pointer;
    if (Input::touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        pointer.position  = FromScreen(touch.position);
        // A cancelled touch (the system took it) lets go without completing a press.
        pointer.held     = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
        pointer.released = touch.phase == TouchPhase::Ended;
        // Began counts even if the previous pointer was held, for instance by the mouse. The
        // second test catches a touch first seen in a later phase, such as one already moving.
        pointer.pressed  = touch.phase == TouchPhase::Began || (pointer.held && !previous.held);
        return pointer;
    }
    pointer.position = FromScreen(Input::mousePosition());
    pointer.held     = Input::GetMouseButton(primaryMouseButton);
    pointer.pressed  = pointer.held && !previous.held;
    pointer.released = !pointer.held && previous.held;
    return pointer;
}

}  // namespace engine
