/*
 * Converts between anchor fields and corner offsets, and between screen pixels and the element's
 * local units. The screen queries read rect_, toScreen_ and toLocal_, which no method here writes,
 * so a field set just now shows in them only after the next layout. Enabling or disabling an
 * element asks its canvas for that layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

#include <glm/glm.hpp>

namespace engine::ui {

namespace {

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

}  // namespace

RectTransform& RectTransform::Of(Object& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
    return *object.AddComponent<RectTransform>();
}

// The corners follow from the anchors, the pivot and the two vectors; see the header for the terms.
void RectTransform::SetOffsets(glm::vec2 newOffsetMin, glm::vec2 newOffsetMax) {
    // The size has to be set first, because the position uses it: offsets (10,20) and (110,60)
    // with pivot 0.5 give size (100,40) and position (60,40).
    sizeDelta        = newOffsetMax - newOffsetMin;
    anchoredPosition = newOffsetMin + pivot * sizeDelta;
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition - pivot * sizeDelta; }
glm::vec2 RectTransform::offsetMax() const { return offsetMin() + sizeDelta; }

void RectTransform::Stretch(float left, float top, float right, float bottom) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    // Offsets grow right and down, so the far insets are negated to pull those edges inward.
    SetOffsets({left, top}, {-right, -bottom});
}

Rect RectTransform::screenRect() const {
    // Starts from one corner and widens over the other three, since rotation can make any of them
    // the extreme.
    glm::vec2 lo = Apply(toScreen_, rect_.position()), hi = lo;
    for (const glm::vec2 corner : {glm::vec2(rect_.xMax(), rect_.yMin()), glm::vec2(rect_.xMin(), rect_.yMax()),
                                   glm::vec2(rect_.xMax(), rect_.yMax())}) {
        lo = glm::min(lo, Apply(toScreen_, corner));
        hi = glm::max(hi, Apply(toScreen_, corner));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::Contains(glm::vec2 screenPoint) const { return rect_.Contains(ScreenToLocal(screenPoint)); }

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const { return Apply(toLocal_, screenPoint); }

Canvas* RectTransform::canvas() const { return Canvas::Find(GetObject()); }

RectTransform::Inputs RectTransform::inputs() const {
    return {anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot, localRotation, localScale, laidOut_.parentRect};
}

void RectTransform::OnEnable() {
    if (Canvas* c = canvas()) c->SetLayoutDirty();
}

void RectTransform::OnDisable() {
    if (Canvas* c = canvas()) c->SetLayoutDirty();
}

}  // namespace engine::ui
