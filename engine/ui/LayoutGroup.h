#pragma once

#include "engine/core/Component.h"
#include "engine/gui/GuiStyle.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine::ui {

class RectTransform;

// Places the active children of its object (those without LayoutElement::ignoreLayout). It drives
// their RectTransforms: anchors and pivot go to the top left, anchoredPosition and sizeDelta are
// written by the group. The canvas runs a group before laying out its children, and again whenever
// its object's rect, its fields or its set of children change.
class LayoutGroup : public engine::Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void Arrange(const std::vector<RectTransform*>& children, glm::vec2 size) = 0;

    // The group's fields, compared by the canvas to notice a change.
    virtual size_t FieldsHash() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The top-left corner that places a block of `content` size inside the padded area by childAlignment.
    glm::vec2 AlignedStart(glm::vec2 size, glm::vec2 content) const;
};

// Children side by side (horizontal) or one above another (vertical), `spacing` apart.
//   childControlWidth/Height     the group sets the child's size on that axis: its LayoutElement's
//                                preferred size when it has one, else the size it has
//   childForceExpandWidth/Height the children share the free space equally on that axis
//                                (across the main axis: each gets the full padded size)
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing                = 0.0f;
    bool  childControlWidth      = false;
    bool  childControlHeight     = false;
    bool  childForceExpandWidth  = false;
    bool  childForceExpandHeight = false;

    void   Arrange(const std::vector<RectTransform*>& children, glm::vec2 size) override;
    size_t FieldsHash() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

}  // namespace engine::ui
