#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children in cells of cellSize, `spacing` apart, filled row by row (startAxis Horizontal) or
// column by column (Vertical) from the top left. The number of columns (or rows) is
//   Flexible          as many as fit in the padded width (height), at least one
//   FixedColumnCount  constraintCount columns
//   FixedRowCount     constraintCount rows
// The block of cells is placed in the padded area by childAlignment.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2  cellSize{100.0f};
    glm::vec2  spacing{0.0f};
    Axis       startAxis       = Axis::Horizontal;
    Constraint constraint      = Constraint::Flexible;
    int        constraintCount = 2;

    void   Arrange(const std::vector<RectTransform*>& children, glm::vec2 size) override;
    size_t FieldsHash() const override;
    // Columns and rows for `count` children in a group of `size`.
    glm::ivec2 GridShape(int count, glm::vec2 size) const;
};

}  // namespace engine::ui
