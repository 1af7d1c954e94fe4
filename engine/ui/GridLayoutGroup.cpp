/*
 * Lays out a group's children in a grid of equal cells. Arrange gets the columns and rows from
 * GridShape, has AlignedStart place the whole block in the padded area, then sets each child's
 * anchors, size and position from its index. GridShape changes nothing, so it can be asked without
 * moving a child.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

size_t Mix(size_t hash, const void* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ull;
    return hash;
}

}  // namespace

// A field added to the class has to be mixed in here too, or a change to it leaves the hash as it
// was.
size_t GridLayoutGroup::FieldsHash() const {
    size_t hash = static_cast<size_t>(14695981039346656037ull);  // the FNV basis, cut to 32 bits in wasm32
    hash = Mix(hash, &padding, sizeof padding);
    hash = Mix(hash, &childAlignment, sizeof childAlignment);
    hash = Mix(hash, &cellSize, sizeof cellSize);
    hash = Mix(hash, &spacing, sizeof spacing);
    hash = Mix(hash, &startAxis, sizeof startAxis);
    hash = Mix(hash, &constraint, sizeof constraint);
    return Mix(hash, &constraintCount, sizeof constraintCount);
}

glm::ivec2 GridLayoutGroup::GridShape(int count, glm::vec2 size) const {
    if (count <= 0) return {0, 0};
    const int fixed = std::max(1, constraintCount);
    int columns = 0, rows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        // With fewer children than columns the block shrinks to the columns in use, which is what
        // gets aligned. Rows round up: 7 children in 3 columns give (7 + 2) / 3 = 3.
        columns = std::min(fixed, count);
        rows    = (count + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows    = std::min(fixed, count);
        columns = (count + rows - 1) / rows;
    } else {
        const glm::vec2 inner(size.x - static_cast<float>(padding.horizontal()), size.y - static_cast<float>(padding.vertical()));
        const bool      across = startAxis == Axis::Horizontal;
        const float     room   = across ? inner.x : inner.y;
        const float     step   = across ? cellSize.x + spacing.x : cellSize.y + spacing.y;
        const float     cell   = across ? cellSize.x : cellSize.y;
        // n cells have n - 1 gaps, so one cell comes off the room and is added back: room 320,
        // cell 100, spacing 10 give 220 / 110 + 1 = 3. The small term keeps rounding from losing
        // an exact fit.
        int fit = step > 0.0f ? static_cast<int>(std::floor((room - cell) / step + 1e-3f)) + 1 : count;
        fit     = std::clamp(fit, 1, count);
        if (across) {
            columns = fit;
            rows    = (count + fit - 1) / fit;
        } else {
            rows    = fit;
            columns = (count + fit - 1) / fit;
        }
    }
    return {columns, rows};
}

void GridLayoutGroup::Arrange(const std::vector<RectTransform*>& children, glm::vec2 size) {
    const int        count = static_cast<int>(children.size());
    const glm::ivec2 shape = GridShape(count, size);
    if (count == 0) return;
    const glm::vec2 block(static_cast<float>(shape.x) * cellSize.x + static_cast<float>(shape.x - 1) * spacing.x,
                          static_cast<float>(shape.y) * cellSize.y + static_cast<float>(shape.y - 1) * spacing.y);
    const glm::vec2 start = AlignedStart(size, block);
    for (int i = 0; i < count; ++i) {
        const int column = startAxis == Axis::Horizontal ? i % shape.x : i / shape.y;
        const int row    = startAxis == Axis::Horizontal ? i / shape.x : i % shape.y;
        RectTransform& child = *children[static_cast<size_t>(i)];
        child.anchorMin = child.anchorMax = glm::vec2(0.0f);
        child.sizeDelta        = cellSize;
        // Adding the pivot's share turns the cell's corner into the pivot's position: column 2,
        // cell 100, spacing 10, pivot 0.5, start 0 give x = 220 + 50 = 270.
        child.anchoredPosition = start + glm::vec2(column, row) * (cellSize + spacing) + cellSize * child.pivot;
    }
}

}  // namespace engine::ui
