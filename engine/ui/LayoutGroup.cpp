#include "engine/ui/LayoutGroup.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace engine::ui {

namespace {

size_t HashBytes(size_t hash, const void* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ull;
    return hash;
}

template <class T>
size_t Mix(size_t hash, const T& value) { return HashBytes(hash, &value, sizeof value); }

// Places a child at the top-left corner `at` of the group's rect with `size`, its anchors and
// pivot at the top left, so that the group alone decides where it is.
void Place(RectTransform& child, glm::vec2 groupTopLeft, glm::vec2 at, glm::vec2 size) {
    child.anchorMin = child.anchorMax = glm::vec2(0.0f);
    child.sizeDelta        = size;
    child.anchoredPosition = groupTopLeft + at + size * child.pivot;
}

// The child's LayoutElement size, else the size its own fields give it in the group (it may not
// have been laid out yet).
float Preferred(const RectTransform& child, bool vertical, glm::vec2 groupSize) {
    if (const auto* e = child.GetObject()->GetComponent<LayoutElement>(); e != nullptr && e->enabled()) {
        const float value = vertical ? e->preferredHeight : e->preferredWidth;
        if (value >= 0.0f) return value;
    }
    const glm::vec2 own = child.sizeDelta + (child.anchorMax - child.anchorMin) * groupSize;
    return vertical ? own.y : own.x;
}

}  // namespace

void LayoutGroup::OnEnable() {
    if (Canvas* c = Canvas::Find(GetObject())) c->SetLayoutDirty();
}

void LayoutGroup::OnDisable() {
    if (Canvas* c = Canvas::Find(GetObject())) c->SetLayoutDirty();
}

glm::vec2 LayoutGroup::AlignedStart(glm::vec2 size, glm::vec2 content) const {
    const glm::vec2 inner(size.x - static_cast<float>(padding.horizontal()), size.y - static_cast<float>(padding.vertical()));
    const glm::vec2 fraction = AnchorFraction(childAlignment);
    return glm::vec2(static_cast<float>(padding.left), static_cast<float>(padding.top)) + (inner - content) * fraction;
}

size_t HorizontalOrVerticalLayoutGroup::FieldsHash() const {
    size_t hash = static_cast<size_t>(14695981039346656037ull);  // the FNV basis, cut to 32 bits in wasm32
    hash = Mix(hash, padding);
    hash = Mix(hash, childAlignment);
    hash = Mix(hash, spacing);
    const bool flags[4] = {childControlWidth, childControlHeight, childForceExpandWidth, childForceExpandHeight};
    return Mix(hash, flags);
}

// Child positions are relative to the group rect's top-left corner, which is where anchors (0,0)
// put them: the group's rect() starts at -pivot * size, and anchors measure from there.
void HorizontalOrVerticalLayoutGroup::Arrange(const std::vector<RectTransform*>& children, glm::vec2 size) {
    if (children.empty()) return;
    const int   main     = vertical_ ? 1 : 0;
    const int   cross    = 1 - main;
    const bool  control[2] = {childControlWidth, childControlHeight};
    const bool  expand[2]  = {childForceExpandWidth, childForceExpandHeight};
    const glm::vec2 inner(size.x - static_cast<float>(padding.horizontal()), size.y - static_cast<float>(padding.vertical()));
    const float count    = static_cast<float>(children.size());
    const float gaps     = spacing * (count - 1.0f);
    float       used     = 0.0f;
    for (RectTransform* child : children) used += Preferred(*child, main == 1, size);
    const float share = control[main] && expand[main] ? (inner[main] - gaps) / count : 0.0f;
    const float extra = !control[main] && expand[main] ? std::max(0.0f, inner[main] - gaps - used) / count : 0.0f;
    float       total = control[main] && expand[main] ? inner[main] : used + gaps + extra * count;
    float       crossMax = 0.0f;
    for (RectTransform* child : children) {
        const float c = control[cross] && expand[cross] ? inner[cross] : Preferred(*child, cross == 1, size);
        crossMax      = std::max(crossMax, c);
    }
    glm::vec2 block;
    block[main]  = total;
    block[cross] = crossMax;
    const glm::vec2 start = AlignedStart(size, block);
    float           pen   = start[main];
    for (RectTransform* child : children) {
        glm::vec2 childSize;
        childSize[main]  = control[main] && expand[main] ? share : Preferred(*child, main == 1, size);
        childSize[cross] = control[cross] && expand[cross] ? inner[cross] : Preferred(*child, cross == 1, size);
        glm::vec2 at;
        at[main] = pen + (!control[main] && expand[main] ? extra * 0.5f : 0.0f);
        // Across, each child is aligned in the block like the block in the group.
        at[cross] = start[cross] + (crossMax - childSize[cross]) * AnchorFraction(childAlignment)[cross];
        Place(*child, glm::vec2(0.0f), at, childSize);
        pen += childSize[main] + extra + spacing;
    }
}

}  // namespace engine::ui
