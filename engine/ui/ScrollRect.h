#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UIEvent.h"

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace engine::ui {

class RectTransform;

// A view of `content` through `viewport` (usually with a RectMask2D), scrolled by dragging with
// the pointer, and to keep a selected element in view when navigation selects one inside it.
// The content moves by its anchoredPosition and stays clamped so that it never leaves empty space
// in the viewport where it is larger than the viewport (smaller content stays at its start).
// normalizedPosition: 0 at the start (left, top), 1 at the end (right, bottom).
class ScrollRect : public engine::Component, public DragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: its own object's rect
    bool               horizontal = true;
    bool               vertical   = true;
    Event<glm::vec2>   onValueChanged;

    glm::vec2 normalizedPosition() const;
    void      SetNormalizedPosition(glm::vec2 position);
    void      ScrollIntoView(const RectTransform& element);

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent&) override {}

private:
    RectTransform* View() const;
    glm::vec2      Overflow() const;  // how far the content can move, per axis, canvas units
    void           MoveTo(glm::vec2 anchoredPosition);

    glm::vec2 dragStartContent_{0.0f};
};

}  // namespace engine::ui
