/*
 * Draws antialiased shapes into a floating-point RGBA image and converts it to an 8-bit texture.
 * Each shape supplies a signed distance function, negative inside and positive outside, with a
 * rectangle that encloses it; Paint turns the distance into coverage and Blend lays the colour
 * over what is there. Shapes therefore stack in the order they are drawn. Arc and Letter draw
 * nothing themselves but return lines for Strokes, and Finish comes last, as it copies the pixels
 * as they stand.
 */
#include "presentation/TexturePainter.h"

#include "engine/resources/Asset.h"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The radius is held to half the shorter side, so a 100 x 20 box asked for radius 50 gets 10 and
// becomes a pill.
float RoundedBoxDistance(glm::vec2 p, const engine::Rect& box, float radius) {
    const glm::vec2 half = box.size() * 0.5f;
    radius               = std::min(radius, std::min(half.x, half.y));
    // Symmetry folds the four corners into one, and q is measured from the centre of that corner's
    // arc. For a 20 x 20 box with radius 4, the middle gives q = (-6, -6), so the result is 0 - 6
    // - 4 = -10, the true distance to the nearest side.
    const glm::vec2 q    = glm::abs(p - box.center()) - (half - glm::vec2(radius));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float     l2 = glm::dot(ab, ab);
    // Clamping t keeps the nearest point on the segment, which gives strokes round ends. Two equal
    // end points would divide by zero, so t stays 0 and the result is the distance to that point.
    const float     t  = l2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

engine::Rect Bounds(const std::vector<TexturePainter::Polyline>& lines, float pad) {
    // Starts from inverted extremes so that the first point sets both corners. With no points the
    // result would be meaningless, so the callers turn away empty input first.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const auto& line : lines)
        for (glm::vec2 p : line) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    return {lo.x - pad, lo.y - pad, hi.x - lo.x + 2.0f * pad, hi.y - lo.y + 2.0f * pad};
}

// A negative amount shrinks the rectangle, which is how RoundedRectOutline insets its box.
engine::Rect Grow(const engine::Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2.0f * by, r.height + 2.0f * by}; }

TexturePainter::ColorAt Solid(glm::vec4 color) {
    return [color](glm::vec2) { return color; };
}

}  // namespace

// The image starts fully transparent. Pixels are stored row by row, so the one at (x, y) has index
// y * width + x.
TexturePainter::TexturePainter(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), glm::vec4(0.0f)) {}

void TexturePainter::Fill(glm::vec4 color) { std::fill(pixels_.begin(), pixels_.end(), color); }

// Lays src over the stored pixel with colours not premultiplied by alpha; dividing by a takes the
// weighting out again. White at alpha 0.5 over opaque black gives grey 0.5 at alpha 1, while over
// an empty pixel it stays white at alpha 0.5. The coordinates are not checked here, so they must
// lie inside the image, as Paint ensures.
void TexturePainter::Blend(int x, int y, glm::vec4 src) {
    glm::vec4& dst = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    const float a  = src.a + dst.a * (1.0f - src.a);
    // When both are fully transparent there is no colour to mix, and the division below would be
    // by zero.
    if (a <= 0.0f) return;
    const glm::vec3 rgb = (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1.0f - src.a)) / a;
    dst                 = glm::vec4(rgb, a);
}

void TexturePainter::Paint(const engine::Rect& bounds, const Distance& distance, const ColorAt& color) {
    // One extra pixel on each side leaves room for the soft edge, and the limits cut the area to
    // the image. A shape wholly outside leaves an empty range and draws nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(bounds.x - 1.0f)));
    const int y0 = std::max(0, static_cast<int>(std::floor(bounds.y - 1.0f)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(bounds.xMax() + 1.0f)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(bounds.yMax() + 1.0f)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // The edge fades over one pixel: a pixel centre on the outline gets coverage 0.5, half
            // a pixel inside gets 1 and half a pixel outside gets 0. This holds only if distance
            // is measured in pixels.
            const float     coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            glm::vec4 c = color(p);
            c.a *= coverage;
            Blend(x, y, c);
        }
}

void TexturePainter::RoundedRect(const engine::Rect& box, float radius, glm::vec4 color) { RoundedRect(box, radius, Solid(color)); }

void TexturePainter::RoundedRect(const engine::Rect& box, float radius, const ColorAt& color) {
    Paint(box, [&](glm::vec2 p) { return RoundedBoxDistance(p, box, radius); }, color);
}

void TexturePainter::RoundedRectOutline(const engine::Rect& box, float radius, float thickness, glm::vec4 color) {
    // Centred on a box inset by half the thickness, so the outline stays inside `box`.
    const float        half  = thickness * 0.5f;
    const engine::Rect inner = Grow(box, -half);
    // Taking the same half off the radius keeps the corners concentric with those of the box. With
    // thickness 4 the band reaches 2 pixels to either side of the inset outline, so its outer edge
    // meets the box exactly.
    Paint(box, [&](glm::vec2 p) { return std::fabs(RoundedBoxDistance(p, inner, radius - half)) - half; }, Solid(color));
}

void TexturePainter::Disc(glm::vec2 centre, float radius, glm::vec4 color) { Disc(centre, radius, Solid(color)); }

void TexturePainter::Disc(glm::vec2 centre, float radius, const ColorAt& color) {
    const engine::Rect bounds{centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius};
    Paint(bounds, [&](glm::vec2 p) { return glm::length(p - centre) - radius; }, color);
}

// The radius runs along the middle of the band, so radius 10 with thickness 4 covers 8 to 12. The
// ring thus reaches beyond its radius, unlike RoundedRectOutline, which stays within its box.
void TexturePainter::Ring(glm::vec2 centre, float radius, float thickness, glm::vec4 color) {
    const float        outer = radius + thickness * 0.5f;
    const engine::Rect bounds{centre.x - outer, centre.y - outer, 2.0f * outer, 2.0f * outer};
    Paint(bounds, [&](glm::vec2 p) { return std::fabs(glm::length(p - centre) - radius) - thickness * 0.5f; }, Solid(color));
}

void TexturePainter::Strokes(const std::vector<Polyline>& lines, float thickness, glm::vec4 color) {
    if (lines.empty()) return;
    const float half = thickness * 0.5f;
    Paint(Bounds(lines, half),
          [&](glm::vec2 p) {
              // The nearest of all the lines decides, so the strokes are painted as one shape and
              // a translucent colour does not darken or double where they cross.
              float d = std::numeric_limits<float>::max();
              for (const Polyline& line : lines) {
                  // A line of one point has no segment and is drawn as a round dot.
                  if (line.size() == 1) d = std::min(d, glm::length(p - line[0]));
                  for (size_t i = 1; i < line.size(); ++i) d = std::min(d, SegmentDistance(p, line[i - 1], line[i]));
              }
              return d - half;
          },
          Solid(color));
}

void TexturePainter::Polygon(const Polyline& convex, glm::vec4 color) {
    if (convex.size() < 3) return;
    float area = 0.0f;
    for (size_t i = 0; i < convex.size(); ++i) {
        const glm::vec2 a = convex[i], b = convex[(i + 1) % convex.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // The sign of the area tells which way the corners run, so either order works. The square
    // (0,0), (1,0), (1,1), (0,1) sums to 2, giving winding 1, and its first edge (1, 0) gets the
    // outward normal (0, -1), away from the inside.
    const float winding = area >= 0.0f ? 1.0f : -1.0f;
    Paint(Bounds({convex}, 0.0f),
          [&](glm::vec2 p) {
              // Inside is behind every edge: the largest signed edge distance is the shape's distance.
              float d = std::numeric_limits<float>::lowest();
              for (size_t i = 0; i < convex.size(); ++i) {
                  const glm::vec2 a = convex[i], b = convex[(i + 1) % convex.size()];
                  // Neighbouring corners must differ, as an edge of zero length has no direction
                  // to normalise.
                  const glm::vec2 edge = glm::normalize(b - a);
                  const glm::vec2 outward = glm::vec2(edge.y, -edge.x) * winding;
                  d = std::max(d, glm::dot(p - a, outward));
              }
              return d;
          },
          Solid(color));
}

// Returns segments + 1 points, both ends included, so segments must be at least 1. With y running
// down the image, as Letter has it, -90 degrees is the top and growing angles turn clockwise.
TexturePainter::Polyline TexturePainter::Arc(glm::vec2 centre, float radius, float fromDegrees, float toDegrees, int segments) {
    Polyline points;
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::radians(fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / static_cast<float>(segments));
        points.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return points;
}

// Strokes are given in fractions of the box, with (0, 0) at its top left. They are centre lines,
// so a thick stroke reaches past the box by half its thickness.
std::vector<TexturePainter::Polyline> TexturePainter::Letter(char letter, const engine::Rect& box) {
    const auto at = [&](float u, float v) { return glm::vec2(box.x + u * box.width, box.y + v * box.height); };
    // The radius comes from the height alone, so the curve stays circular in a box of any shape,
    // and reach places its centre, not its right edge. In a 100 x 100 box the upper bowl of B has
    // radius 23.5 and centre 52, so it extends to 75.5.
    const auto bowl = [&](float top, float bottom, float reach) {
        // A closed "D" bowl from the stem: across, round, and back.
        const float     r = (bottom - top) * 0.5f * box.height;
        const glm::vec2 c = at(reach, (top + bottom) * 0.5f);
        Polyline p{at(0.0f, top), glm::vec2(c.x, c.y - r)};
        for (glm::vec2 q : Arc(c, r, -90.0f, 90.0f, 16)) p.push_back(q);
        p.push_back(at(0.0f, bottom));
        return p;
    };
    switch (letter) {
        case 'A': return {{at(0.0f, 1.0f), at(0.5f, 0.0f), at(1.0f, 1.0f)}, {at(0.2f, 0.62f), at(0.8f, 0.62f)}};
        case 'B': return {{at(0.0f, 0.0f), at(0.0f, 1.0f)}, bowl(0.0f, 0.47f, 0.52f), bowl(0.47f, 1.0f, 0.56f)};
        case 'F': return {{at(0.9f, 0.0f), at(0.1f, 0.0f), at(0.1f, 1.0f)}, {at(0.1f, 0.48f), at(0.75f, 0.48f)}};
        case 'R': return {{at(0.0f, 1.0f), at(0.0f, 0.0f)}, bowl(0.0f, 0.52f, 0.55f), {at(0.45f, 0.52f), at(1.0f, 1.0f)}};
        case 'T': return {{at(0.0f, 0.0f), at(1.0f, 0.0f)}, {at(0.5f, 0.0f), at(0.5f, 1.0f)}};
        case 'X': return {{at(0.0f, 0.0f), at(1.0f, 1.0f)}, {at(1.0f, 0.0f), at(0.0f, 1.0f)}};
        case 'Y': return {{at(0.0f, 0.0f), at(0.5f, 0.5f), at(1.0f, 0.0f)}, {at(0.5f, 0.5f), at(0.5f, 1.0f)}};
        // A letter without a shape gives an empty list, for which Strokes draws nothing.
        default: return {};
    }
}

// Positions outside the image read as transparent, so a caller may sample past the edges.
glm::vec4 TexturePainter::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0.0f);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

std::shared_ptr<engine::Texture> TexturePainter::Finish(const std::string& name) const {
    auto texture    = std::make_shared<engine::Texture>();
    texture->width  = width_;
    texture->height = height_;
    texture->pixels.resize(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        // Clamping keeps the conversion within a byte, and adding 0.5 rounds to nearest instead of
        // down: 0.5 becomes 127.5 + 0.5 = 128.
        const glm::vec4 c = glm::clamp(pixels_[i], 0.0f, 1.0f);
        for (int k = 0; k < 4; ++k) texture->pixels[i * 4 + static_cast<size_t>(k)] = static_cast<uint8_t>(c[k] * 255.0f + 0.5f);
    }
    texture->revision = 1;
    texture->SetName(name);
    return texture;
}
