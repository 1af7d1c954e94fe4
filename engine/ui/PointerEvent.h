#pragma once

#include <glm/vec2.hpp>

namespace engine {
class Object;
}

namespace engine::ui {

// One pointer's event, as the EventSystem hands it to the components that handle it. Positions are
// screen pixels with the top-left origin. The mouse is pointer mousePointerId; a touch is its
// finger id.
struct PointerEvent {
    static constexpr int mousePointerId = -1;

    int            pointerId = mousePointerId;
    glm::vec2      position{0.0f};
    glm::vec2      pressPosition{0.0f};  // where it went down
    glm::vec2      delta{0.0f};          // since the last frame
    engine::Object* pressed = nullptr;   // the object whose handler took the press (null: none)
};

// The handler families. The EventSystem gives an event to the first component implementing its
// family on the hit object or, failing that, on the nearest ancestor that has one (so a press on
// a button's label reaches the button, and a drag on it reaches the scroll view around it).
// Only active, enabled components are asked.
class PointerHoverHandler {
public:
    virtual ~PointerHoverHandler() = default;
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
    virtual void OnPointerExit(const PointerEvent& event)  = 0;
};

// Down on the hit object; Up on the same handler wherever the pointer is then; Click after Up when
// the pointer is still over that handler (and no drag by another handler took the press).
class PointerPressHandler {
public:
    virtual ~PointerPressHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
    virtual void OnPointerUp(const PointerEvent& event)   = 0;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

// Begins once the pointer has moved dragThreshold pixels from where it went down; the handler
// then gets every move until the pointer goes up (or the touch is cancelled).
class DragHandler {
public:
    static constexpr float dragThreshold = 10.0f;

    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
    virtual void OnDrag(const PointerEvent& event)      = 0;
    virtual void OnEndDrag(const PointerEvent& event)   = 0;
};

}  // namespace engine::ui
