#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;

// A value between minValue and maxValue, set by pressing or dragging along it, or by the arrow
// keys of its own axis while selected (a tenth of the range, or 1 with wholeNumbers; the other
// axis navigates). fillRect's anchors are set to cover the range up to the value; handleRect's to
// sit at the value. Both are placed within their parents' rects, which pointer positions are
// measured against (fillRect's parent first).
class Slider : public Selectable, public DragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float>       onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction          direction    = Direction::LeftToRight;
    float              minValue     = 0.0f;
    float              maxValue     = 1.0f;
    bool               wholeNumbers = false;

    float value() const { return value_; }
    void  SetValue(float value);               // clamped (and rounded); notifies only when the stored value changes
    void  SetValueWithoutNotify(float value);
    float normalizedValue() const;             // 0..1 along the direction
    void  SetNormalizedValue(float value);

    void OnMove(MoveDirection direction) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent&) override {}
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent&) override {}
    void OnEnable() override;

private:
    float Clamped(float value) const;
    void  Set(float value, bool notify);
    void  UpdateVisuals();
    void  SetFromPointer(glm::vec2 screenPoint);
    bool  vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }
    bool  reversed() const { return direction == Direction::RightToLeft || direction == Direction::BottomToTop; }

    float value_ = 0.0f;
};

}  // namespace engine::ui
