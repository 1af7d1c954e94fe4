/*
 * Paints each picture by calling a colour function at every pixel centre and storing the answer as
 * four bytes. Smooth outlines come from signed distances, joined with min for a union and max for
 * an intersection; Cover turns a distance into a soft edge, and Over stacks layers from back to
 * front. Icons work in coordinates from 0 to 1, while the bar frame and the tab convert to pixels
 * first, so that their corners stay round on an oblong picture.
 */
#include "presentation/CampaignArt.h"

#include "engine/resources/Asset.h"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

using engine::Texture;

const glm::vec4 kEnemyRed{1.0f, 0.22f, 0.16f, 1.0f};
const glm::vec4 kEnemyHot{1.0f, 0.55f, 0.2f, 1.0f};
const glm::vec4 kStarbaseGreen{0.35f, 1.0f, 0.45f, 1.0f};
const glm::vec4 kWhite{1.0f};

// Clamps before scaling, so an overshooting colour saturates instead of wrapping in the cast.
// Halves round up: 0.5 becomes 127.5 and is stored as 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A picture from a function of the pixel's centre in [0, 1] (y down) to a straight-alpha colour.
std::shared_ptr<Texture> Paint(const char* name, int width, int height, const std::function<glm::vec4(glm::vec2)>& at) {
    auto t = Texture::Blank(name, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Centres never reach 0 or 1: across 64 pixels they run from 0.0078 to 0.9922.
            const glm::vec4 c = at({(static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                                    (static_cast<float>(y) + 0.5f) / static_cast<float>(height)});
            // Rows are stored one after another from the top, four bytes to a pixel: pixel (2, 1)
            // of a 64-wide picture starts at byte (64 + 2) * 4 = 264.
            uint8_t* p = &t->pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            for (int k = 0; k < 4; ++k) p[k] = ToByte(c[k]);
        }
    return t;
}

// Coverage of a shape given its signed distance (negative inside), in units of `pixel`.
float Cover(float distance, float pixel) { return std::clamp(0.5f - distance / pixel, 0.0f, 1.0f); }

// Source-over of a colour with a coverage onto what is there.
glm::vec4 Over(const glm::vec4& below, const glm::vec4& color, float coverage) {
    const float a = color.a * coverage;
    const float outA = a + below.a * (1.0f - a);
    // Two clear layers have no colour to recover, and the division below would be by zero.
    if (outA <= 0.0f) return glm::vec4(0.0f);
    // Weights each colour by its alpha, then divides the weight out again, because the result is
    // straight alpha. White at half coverage on clear therefore stays white with alpha 0.5 and
    // gets no grey fringe.
    const glm::vec3 rgb = (glm::vec3(color) * a + glm::vec3(below) * below.a * (1.0f - a)) / outA;
    return {rgb, outA};
}

// Distance from p to the stroke from a to b, never negative. Clamping the projection makes the
// ends round; a and b must differ, or the division is 0 / 0.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

// Signed distance to a triangle (negative inside).
float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const float d = std::min({Segment(p, a, b), Segment(p, b, c), Segment(p, c, a)});
    // The sign of this cross product tells on which side of an edge q lies. Accepting three equal
    // signs of either kind makes the order of the corners irrelevant.
    auto side = [](glm::vec2 p0, glm::vec2 p1, glm::vec2 q) { return (p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x); };
    const float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
    const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    return inside ? -d : d;
}

// Signed distance to a rectangle given by its centre and half extents. The first term counts
// outside, the second inside: with half extents (0.4, 0.035), a point 0.5 to the right of the
// centre gives 0.1, and the centre itself gives -0.035.
float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half) {
    const glm::vec2 q = glm::abs(p - centre) - half;
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
}

// A repeatable scatter value from 0 to 1: the same pixel gives the same number on each run. The
// arithmetic is unsigned because it is meant to wrap.
float Hash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// An arrowhead pointing up, centred at c, of the given size: a notched triangle.
float Arrowhead(glm::vec2 p, glm::vec2 c, float size) {
    // With y pointing down, the negative offset puts the tip at the top.
    const glm::vec2 tip = c + glm::vec2(0.0f, -0.55f * size);
    const glm::vec2 left = c + glm::vec2(-0.42f * size, 0.45f * size), right = c + glm::vec2(0.42f * size, 0.45f * size);
    const glm::vec2 notch = c + glm::vec2(0.0f, 0.18f * size);
    const float body = Triangle(p, tip, left, right);
    // Negating a triangle's distance makes its outside the inside, so the max below cuts it out of
    // the body. At size 1 the cut is about 0.24 wide to each side at the base, leaving two wings
    // that reach out to 0.42.
    const float cut = -Triangle(p, notch, left + glm::vec2(0.0f, 0.2f * size), right + glm::vec2(0.0f, 0.2f * size));
    return std::max(body, cut);
}

// One icon pixel in 0 to 1 coordinates. Given to Cover it yields an edge one pixel wide; multiples
// of it make the blurred halos.
constexpr float kIconPixel = 1.0f / static_cast<float>(CampaignArt::IconSize);

}  // namespace

std::shared_ptr<Texture> CampaignArt::Cell() {
    return Paint("MapCell", IconSize, IconSize, [](glm::vec2 p) {
        const float edge = std::min({p.x, p.y, 1.0f - p.x, 1.0f - p.y}) * IconSize;  // pixels to the nearest side
        glm::vec4 c{0.03f, 0.06f, 0.16f, 0.88f};
        // A faint glow toward the middle, a thin light rim.
        c = Over(c, {0.08f, 0.14f, 0.32f, 1.0f}, std::clamp(1.0f - glm::length(p - 0.5f) * 2.0f, 0.0f, 1.0f) * 0.5f);
        // Pixel centres lie 0.5, 1.5 and 2.5 pixels from the side, so this takes exactly the two
        // outermost pixels, well within the nine-slice border.
        if (edge < 2.0f) c = Over(c, {0.35f, 0.5f, 0.85f, 1.0f}, 0.9f);
        return c;
    });
}

std::shared_ptr<Texture> CampaignArt::Fog() {
    return Paint("MapFog", IconSize, IconSize, [](glm::vec2 p) {
        // Truncation turns a centre back into its pixel index (10.5 becomes 10), so the speck test
        // is made per pixel. The threshold lets through about 3 in 100.
        const int x = static_cast<int>(p.x * IconSize), y = static_cast<int>(p.y * IconSize);
        // Darkens the cell, so sectors holding something stand out; a few faint specks keep it space.
        const bool speck = Hash(x, y) > 0.97f;
        return speck ? glm::vec4(0.45f, 0.5f, 0.6f, 0.5f) : glm::vec4(0.0f, 0.0f, 0.02f, 0.5f);
    });
}

std::shared_ptr<Texture> CampaignArt::EnemyPatrol() {
    return Paint("MapEnemyPatrol", IconSize, IconSize, [](glm::vec2 p) {
        // Subtracting 0.04 swells the already larger arrowhead by some 2.6 pixels before it is
        // blurred. The halo goes down first, so that the sharp shape covers its middle.
        glm::vec4 c = Over(glm::vec4(0.0f), {kEnemyRed.r, kEnemyRed.g, kEnemyRed.b, 0.35f},
                           Cover(Arrowhead(p, {0.5f, 0.52f}, 0.62f) - 0.04f, kIconPixel * 3.0f));  // soft halo
        return Over(c, kEnemyRed, Cover(Arrowhead(p, {0.5f, 0.52f}, 0.5f), kIconPixel));
    });
}

std::shared_ptr<Texture> CampaignArt::EnemyTaskforce() {
    return Paint("MapEnemyTaskforce", IconSize, IconSize, [](glm::vec2 p) {
        const glm::vec2 ships[] = {{0.5f, 0.32f}, {0.27f, 0.66f}, {0.73f, 0.66f}};
        float d = 1.0f;
        // Joining the three ships into one distance before colouring keeps their halos from adding
        // up where they overlap.
        for (const glm::vec2& s : ships) d = std::min(d, Arrowhead(p, s, 0.36f));
        glm::vec4 c = Over(glm::vec4(0.0f), {kEnemyHot.r, kEnemyHot.g, kEnemyHot.b, 0.4f}, Cover(d - 0.05f, kIconPixel * 4.0f));
        return Over(c, kEnemyHot, Cover(d, kIconPixel));
    });
}

std::shared_ptr<Texture> CampaignArt::EnemyFleet() {
    return Paint("MapEnemyFleet", IconSize, IconSize, [](glm::vec2 p) {
        // A diamond whose corners lie 0.3 from the centre. This measure grows faster than true
        // distance across the slanted sides, so their edge is a little crisper than one pixel.
        const float d = (std::abs(p.x - 0.5f) + std::abs(p.y - 0.5f)) - 0.3f;
        return Over(glm::vec4(0.0f), kEnemyRed, Cover(d, kIconPixel));
    });
}

std::shared_ptr<Texture> CampaignArt::Starbase() {
    return Paint("MapStarbase", IconSize, IconSize, [](glm::vec2 p) {
        const glm::vec2 q = p - 0.5f;
        // The outer abs turns a circle into a band: radius 0.24 give or take 0.045, so from 0.195
        // to 0.285.
        const float ring = std::abs(glm::length(q) - 0.24f) - 0.045f;
        const float arms = std::min(Box(p, {0.5f, 0.5f}, {0.4f, 0.035f}), Box(p, {0.5f, 0.5f}, {0.035f, 0.4f}));
        const float pods = std::min({Box(p, {0.1f, 0.5f}, {0.05f, 0.08f}), Box(p, {0.9f, 0.5f}, {0.05f, 0.08f}),
                                     Box(p, {0.5f, 0.1f}, {0.08f, 0.05f}), Box(p, {0.5f, 0.9f}, {0.08f, 0.05f})});
        const float core = glm::length(q) - 0.09f;
        glm::vec4 c = Over(glm::vec4(0.0f), {kStarbaseGreen.r, kStarbaseGreen.g, kStarbaseGreen.b, 0.3f},
                           Cover(glm::length(q) - 0.36f, kIconPixel * 6.0f));
        c = Over(c, kStarbaseGreen, Cover(std::min({ring, arms, pods}), kIconPixel));
        // The core goes on last because the arms run through the centre and would otherwise cover
        // it.
        return Over(c, kWhite, Cover(core, kIconPixel));
    });
}

std::shared_ptr<Texture> CampaignArt::Cursor() {
    return Paint("MapCursor", IconSize, IconSize, [](glm::vec2 p) {
        // Corner brackets: the frame's outline where it lies near a corner.
        const float frame = std::abs(Box(p, {0.5f, 0.5f}, {0.43f, 0.43f})) - 0.035f;
        // Distance to the nearer side on each axis. Both must be small to keep a pixel, so the
        // middle of each side stays clear: at (0.07, 0.5) the second value is 0.5 and fails.
        const glm::vec2 fromCorner = 0.5f - glm::abs(p - 0.5f);
        const bool nearCorner = fromCorner.x < 0.3f && fromCorner.y < 0.3f;
        return Over(glm::vec4(0.0f), kWhite, nearCorner ? Cover(frame, kIconPixel) : 0.0f);
    });
}

std::shared_ptr<Texture> CampaignArt::ArrowHalf() {
    return Paint("MapArrowHalf", IconSize, IconSize, [](glm::vec2 p) {
        const float d = Segment(p, {0.18f, 0.68f}, {0.5f, 0.3f});
        const float e = Segment(p, {0.82f, 0.68f}, {0.5f, 0.3f});
        // Taking 0.09 off the distance to the two lines gives them a width of 0.18, with round
        // ends and a round tip.
        return Over(glm::vec4(0.0f), kWhite, Cover(std::min(d, e) - 0.09f, kIconPixel));
    });
}

std::shared_ptr<Texture> CampaignArt::BarFrame() {
    return Paint("BarFrame", BarWidth, BarHeight, [](glm::vec2 p) {
        const glm::vec2 px(p.x * BarWidth, p.y * BarHeight);
        const glm::vec2 half(BarWidth * 0.5f - 2.0f, BarHeight * 0.5f - 2.0f);
        // Shrinking the box by 6 and growing it back leaves its size unchanged but rounds the
        // corners. The edge stays 2 pixels inside the picture.
        const float d = Box(px, {BarWidth * 0.5f, BarHeight * 0.5f}, half - 6.0f) - 6.0f;  // rounded by 6 pixels
        glm::vec4 c = Over(glm::vec4(0.0f), {0.02f, 0.03f, 0.06f, 0.75f}, Cover(d, 1.0f));
        // The outline covers d from -3 to 0, so its 3 pixels lie inside the shape and do not
        // enlarge it.
        return Over(c, kWhite, Cover(std::abs(d + 1.5f) - 1.5f, 1.0f));
    });
}

std::shared_ptr<Texture> CampaignArt::BarFill() {
    return Paint("BarFill", BarWidth, BarHeight, [](glm::vec2 p) {
        const float x = p.x * BarWidth, y = p.y * BarHeight;
        // Comes to 8, so 32 of the 48 rows are filled.
        const float inset = static_cast<float>(BarBorder) - 2.0f;
        if (y < inset || y > BarHeight - inset || x < 4.0f || x > BarWidth - 4.0f) return glm::vec4(0.0f);
        float shade = 0.8f + 0.2f * (1.0f - (y - inset) / (BarHeight - 2.0f * inset));  // lighter on top
        if (y < inset + 3.0f) shade = 1.0f;
        // Tenths are 25.6 pixels apart, so the marks start at 25.6, 51.2 and so on up to 230.4.
        // They are applied after the bright top edge and cut through it too.
        const float tick = std::fmod(x, BarWidth / 10.0f);
        if (tick < 1.5f && x > 6.0f) shade *= 0.55f;  // tenths, so a glance reads how much is left
        return glm::vec4(shade, shade, shade, 1.0f);
    });
}

std::shared_ptr<Texture> CampaignArt::BarArrow() {
    return Paint("BarArrow", IconSize / 2, IconSize / 2, [](glm::vec2 p) {
        // This picture is half the icon size, so one of its pixels is two icon pixels wide in 0 to
        // 1 coordinates.
        return Over(glm::vec4(0.0f), kWhite, Cover(Triangle(p, {0.2f, 0.15f}, {0.85f, 0.5f}, {0.2f, 0.85f}), 2.0f * kIconPixel));
    });
}

std::shared_ptr<Texture> CampaignArt::BarTab() {
    return Paint("BarTab", TabWidth, TabHeight, [](glm::vec2 p) {
        const glm::vec2 px(p.x * TabWidth, p.y * TabHeight);
        // Shrinks by 6 but grows by 5, which leaves one clear pixel around the tab for its soft
        // edge.
        const float d = Box(px, {TabWidth * 0.5f, TabHeight * 0.5f}, {TabWidth * 0.5f - 6.0f, TabHeight * 0.5f - 6.0f}) - 5.0f;
        return Over(glm::vec4(0.0f), kWhite, Cover(d, 1.0f));
    });
}
