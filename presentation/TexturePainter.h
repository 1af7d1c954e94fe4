#pragma once

#include "engine/gui/Rect.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

// Paints anti-aliased shapes into an RGBA8 picture, for the game's interface art made in code. Shapes
// are given in pixels (origin top left, y down) and composited over what is there; each shape is a
// signed distance, so its edge is smooth at any size.
class TexturePainter {
public:
    using Polyline = std::vector<glm::vec2>;
    using ColorAt  = std::function<glm::vec4(glm::vec2)>;

    TexturePainter(int width, int height);

    int       width() const { return width_; }
    int       height() const { return height_; }
    glm::vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    glm::vec2 center() const { return size() * 0.5f; }

    void Fill(glm::vec4 color);  // the whole picture, replacing what is there
    void RoundedRect(const engine::Rect& box, float radius, glm::vec4 color);
    void RoundedRect(const engine::Rect& box, float radius, const ColorAt& color);
    void RoundedRectOutline(const engine::Rect& box, float radius, float thickness, glm::vec4 color);
    void Disc(glm::vec2 centre, float radius, glm::vec4 color);
    void Disc(glm::vec2 centre, float radius, const ColorAt& color);
    void Ring(glm::vec2 centre, float radius, float thickness, glm::vec4 color);
    // Polylines of round-capped strokes, painted as one shape so crossings do not double up.
    void Strokes(const std::vector<Polyline>& lines, float thickness, glm::vec4 color);
    void Polygon(const Polyline& convex, glm::vec4 color);  // either winding

    // Points along an arc; angles in degrees, 0 pointing right, growing clockwise on screen.
    static Polyline Arc(glm::vec2 centre, float radius, float fromDegrees, float toDegrees, int segments = 24);
    // The strokes of a capital letter (A, B, F, R, T, X, Y) fitted in `box`.
    static std::vector<Polyline> Letter(char letter, const engine::Rect& box);

    glm::vec4 PixelAt(int x, int y) const;  // straight alpha, 0..1
    std::shared_ptr<engine::Texture> Finish(const std::string& name) const;

private:
    using Distance = std::function<float(glm::vec2)>;

    // Composites `color` wherever the distance is below half a pixel, within `bounds` grown by a pixel.
    void Paint(const engine::Rect& bounds, const Distance& distance, const ColorAt& color);
    void Blend(int x, int y, glm::vec4 color);
    engine::Rect Everything() const { return {0.0f, 0.0f, size().x, size().y}; }

    int width_;
    int height_;
    std::vector<glm::vec4> pixels_;
};
