/*
 * Keeps a number within limits and mirrors it in the anchors of a fill and a handle. Pointer
 * positions become a fraction of the track and key moves become a step; both end in Set, which
 * clamps, stores, updates the visuals and then notifies. The limits and direction are plain
 * fields, so changing them moves nothing until the next stored change or OnEnable.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float Slider::Clamped(float value) const {
    // Ordering the limits lets minValue exceed maxValue, which std::clamp would not allow.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value          = std::clamp(value, lo, hi);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
    const float stored = Clamped(value);
    // Compares after clamping, so asking for 1.5 on a 0 to 1 slider already at 1 neither redraws
    // nor notifies.
    if (stored == value_) return;
    value_ = stored;
    UpdateVisuals();
    // Comes last, so listeners find the new value and anchors in place.
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. Swapped limits work: from 10 to 0, a value of 7.5 gives
    // -2.5/-10 = 0.25.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) { SetValue(minValue + (maxValue - minValue) * value); }

// The fill covers the range from the direction's start up to the value. Rects use the top-left
// convention, so right-to-left and bottom-to-top both start at anchor 1 of their axis.
void Slider::UpdateVisuals() {
    const float t    = normalizedValue();
    const int   axis = vertical() ? 1 : 0;
    // Along the axis in rect fractions (0 left/top): where the value sits.
    const bool  fromEnd = reversed();
    // Bottom to top at t = 0.25 gives 0.75, and the fill then spans 0.75 to 1, the lowest quarter.
    const float at      = fromEnd ? 1.0f - t : t;
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin       = glm::vec2(0.0f);
        fill->anchorMax       = glm::vec2(1.0f);
        fill->anchorMin[axis] = fromEnd ? at : 0.0f;
        fill->anchorMax[axis] = fromEnd ? 1.0f : at;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin       = glm::vec2(0.0f);
        handle->anchorMax       = glm::vec2(1.0f);
        // Equal anchors on the axis let the handle keep its own length there, while it stretches
        // across the other axis.
        handle->anchorMin[axis] = handle->anchorMax[axis] = at;
    }
}

void Slider::SetFromPointer(glm::vec2 screenPoint) {
    RectTransform* area = nullptr;
    // Anchors are fractions of the parent's rect, so measuring the pointer in that same rect puts
    // the fill's edge under it.
    if (RectTransform* fill = fillRect.Get(); fill != nullptr && fill->GetObject()->parent() != nullptr)
        area = fill->GetObject()->parent()->GetComponent<RectTransform>();
    if (area == nullptr)
        if (RectTransform* handle = handleRect.Get(); handle != nullptr && handle->GetObject()->parent() != nullptr)
            area = handle->GetObject()->parent()->GetComponent<RectTransform>();
    if (area == nullptr) area = &rectTransform();
    const Rect      rect  = area->rect();
    const glm::vec2 local = area->ScreenToLocal(screenPoint);
    const int       axis  = vertical() ? 1 : 0;
    if (rect.size()[axis] <= 0.0f) return;
    // Local coordinates start at the pivot, hence the subtraction: a 200 wide rect with a centred
    // pivot starts at -100, so local 50 gives 150/200 = 0.75, or 0.25 when reversed.
    const float along   = std::clamp((local[axis] - rect.position()[axis]) / rect.size()[axis], 0.0f, 1.0f);
    const bool  fromEnd = reversed();
    SetNormalizedValue(fromEnd ? 1.0f - along : along);
}

void Slider::OnMove(MoveDirection move) {
    const bool alongAxis = vertical() ? (move == MoveDirection::Up || move == MoveDirection::Down)
                                      : (move == MoveDirection::Left || move == MoveDirection::Right);
    if (!alongAxis || !IsInteractable()) return Selectable::OnMove(move);
    // Comparing two booleans covers both directions: for right to left, a Left move gives false ==
    // false, an increase.
    const bool  increase = vertical() ? (move == MoveDirection::Up) == (direction == Direction::BottomToTop)
                                      : (move == MoveDirection::Right) == (direction == Direction::LeftToRight);
    const float step     = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    SetValue(value_ + (increase ? step : -step));
}

void Slider::OnPointerDown(const PointerEvent& event) {
    // The base counts the press and selects the slider, but reports nothing back, so
    // interactability is checked again before the value moves.
    Selectable::OnPointerDown(event);
    if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Written directly rather than through Set, so limits changed earlier take effect without a
    // notification, and the visuals refresh even if the value is unchanged.
    value_ = Clamped(value_);
    UpdateVisuals();
}

}  // namespace engine::ui
