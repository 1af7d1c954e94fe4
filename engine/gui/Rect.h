#pragma once

#include <glm/vec2.hpp>

#include <array>

namespace engine {

// An axis-aligned rectangle, in GUI pixels (origin at the top left, y downward) unless its user says
// otherwise, as a camera's rect does (fractions of the screen from the bottom left).
struct Rect {
    float x      = 0.0f;
    float y      = 0.0f;
    float width  = 0.0f;
    float height = 0.0f;

    float     xMin() const { return x; }
    float     yMin() const { return y; }
    float     xMax() const { return x + width; }
    float     yMax() const { return y + height; }
    glm::vec2 position() const { return {x, y}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Half-open, so rects that share an edge never both contain a point on it.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

    Rect Moved(float dx, float dy) const { return {x + dx, y + dy, width, height}; }

    bool operator==(const Rect& other) const = default;
};

// The four edges of a nine-slice along one axis: [start, start + length] cut at two border widths,
// shrunk in proportion when the borders would overlap.
inline std::array<float, 4> NineSliceCuts(float start, float length, float first, float second) {
    const float total = first + second;
    if (total > length && total > 0.0f) {
        first  = first * length / total;
        second = length - first;
    }
    return {start, start + first, start + length - second, start + length};
}

}  // namespace engine
