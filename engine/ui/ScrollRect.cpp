#include "engine/ui/ScrollRect.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace engine::ui {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetObject()->GetComponent<RectTransform>();
}

// The content's rect and the view's, both in the view's local units: how far the content reaches
// past the view on each axis (0 where it fits).
glm::vec2 ScrollRect::Overflow() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (c == nullptr || v == nullptr) return glm::vec2(0.0f);
    return glm::max(c->rect().size() - v->rect().size(), glm::vec2(0.0f));
}

// The content's top-left corner may go from the view's top-left up to `overflow` beyond it. The
// content is expected to be anchored to the view's top left (anchors (0,0), any pivot).
void ScrollRect::MoveTo(glm::vec2 anchoredPosition) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    const glm::vec2 overflow = Overflow();
    const glm::vec2 pivotOffset = c->pivot * c->rect().size();
    glm::vec2       corner      = anchoredPosition - pivotOffset;  // the top-left corner's offset from the anchor
    corner = glm::clamp(corner, -overflow, glm::vec2(0.0f));
    glm::vec2 target = corner + pivotOffset;
    if (!horizontal) target.x = c->anchoredPosition.x;
    if (!vertical) target.y = c->anchoredPosition.y;
    if (target == c->anchoredPosition) return;
    c->anchoredPosition = target;
    onValueChanged.Invoke(normalizedPosition());
}

glm::vec2 ScrollRect::normalizedPosition() const {
    const RectTransform* c = content.Get();
    if (c == nullptr) return glm::vec2(0.0f);
    const glm::vec2 overflow = Overflow();
    const glm::vec2 corner   = c->anchoredPosition - c->pivot * c->rect().size();
    glm::vec2       result(0.0f);
    for (int axis = 0; axis < 2; ++axis)
        if (overflow[axis] > 0.0f) result[axis] = std::clamp(-corner[axis] / overflow[axis], 0.0f, 1.0f);
    return result;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    MoveTo(-glm::clamp(position, 0.0f, 1.0f) * Overflow() + c->pivot * c->rect().size());
}

void ScrollRect::ScrollIntoView(const RectTransform& element) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (c == nullptr || v == nullptr) return;
    const Rect shown = element.screenRect();
    const Rect view  = v->screenRect();
    glm::vec2  shift(0.0f);  // screen pixels the content has to move
    if (shown.yMax() > view.yMax()) shift.y = view.yMax() - shown.yMax();
    if (shown.y < view.y) shift.y = view.y - shown.y;
    if (shown.xMax() > view.xMax()) shift.x = view.xMax() - shown.xMax();
    if (shown.x < view.x) shift.x = view.x - shown.x;
    if (shift == glm::vec2(0.0f)) return;
    const glm::vec2 perUnit = glm::vec2(v->localToScreen()[0][0], v->localToScreen()[1][1]);
    MoveTo(c->anchoredPosition + shift / glm::max(perUnit, glm::vec2(1e-6f)));
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {
    if (RectTransform* c = content.Get()) dragStartContent_ = c->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    RectTransform* v = View();
    if (v == nullptr) return;
    const glm::vec2 from = v->ScreenToLocal(event.pressPosition);
    const glm::vec2 to   = v->ScreenToLocal(event.position);
    MoveTo(dragStartContent_ + (to - from));
}

}  // namespace engine::ui
