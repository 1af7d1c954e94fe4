/*
 * Paints small RGBA textures pixel by pixel: two soft white sprites and a set of star-covered cube
 * faces. The sprites are built on first use and then shared, with a falloff curve shaping their
 * alpha. The star faces are built anew on each call from one seeded generator, and all drawing
 * goes through a pixel writer that clips at the edges and keeps the brighter value.
 */
#include "engine/render/Textures.h"

#include "engine/render/XorShift32.h"
#include "engine/resources/Asset.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kParticleSize   = 64;
constexpr int kLineLength     = 4;
constexpr int kLineWidth      = 32;
constexpr float kBrightStar   = 0.93f;  // stars above this brightness get a small cross

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Keeps the larger of the old and new value in each channel, so overlapping stars never darken
// each other and the drawing order doesn't matter. Pixels outside the texture are ignored, which
// lets callers draw across an edge.
void SetPixel(Texture& t, int x, int y, float r, float g, float b, float a) {
    if (x < 0 || y < 0 || x >= t.width || y >= t.height) return;
    uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
    p[0] = std::max(p[0], ToByte(r));
    p[1] = std::max(p[1], ToByte(g));
    p[2] = std::max(p[2], ToByte(b));
    p[3] = std::max(p[3], ToByte(a));
}

// Falls from 1 at t = 0 to 0 at t = 1 with a flat start and a soft end.
float Falloff(float t) {
    // At t = 0.5 this gives 0.75, squared to 0.5625. The clamp matters for t above 1, where
    // squaring a negative value would make the alpha rise again.
    const float s = std::clamp(1.0f - t * t, 0.0f, 1.0f);
    return s * s;
}

// Draws exactly four random numbers per star, in the order x, y, brightness, tint. Adding,
// removing or reordering a draw changes the whole sky for a given seed.
void AddStar(Texture& face, XorShift32& rng) {
    const int x = static_cast<int>(rng.Next() * face.width);
    const int y = static_cast<int>(rng.Next() * face.height);
    const float brightness = rng.Next();
    // Cubing makes most stars dim and a few bright: a brightness of 0.5 gives 0.25 + 0.75 * 0.125,
    // about 0.34, while values near 1 approach full level.
    const float level = 0.25f + 0.75f * brightness * brightness * brightness;
    // Colour temperature: a little towards blue or towards amber.
    const float warm = rng.Next() - 0.5f;
    // `warm` runs from -0.5 to 0.5, so red and blue shift by at most 12.5 percent in opposite
    // directions. Values above 1 are clamped when converted to bytes.
    const float r = level * (1.0f + 0.25f * warm), g = level, b = level * (1.0f - 0.25f * warm);
    SetPixel(face, x, y, r, g, b, 1.0f);
    // About 7 percent of stars pass this test. Arms that fall off the face are clipped, not
    // continued on the neighbouring one.
    if (brightness > kBrightStar) {
        const float halo = 0.45f;
        const int dx[] = {1, -1, 0, 0};
        const int dy[] = {0, 0, 1, -1};
        for (int i = 0; i < 4; ++i) SetPixel(face, x + dx[i], y + dy[i], r * halo, g * halo, b * halo, 1.0f);
    }
}

}  // namespace

const std::shared_ptr<Texture>& Textures::SoftParticle() {
    // A function-local static is initialised once, on the first call, even when several threads
    // arrive together.
    static const std::shared_ptr<Texture> texture = [] {
        auto t = Texture::Blank("SoftParticle", kParticleSize, kParticleSize);
        const float half = kParticleSize * 0.5f;
        for (int y = 0; y < kParticleSize; ++y)
            for (int x = 0; x < kParticleSize; ++x) {
                // The 0.5 measures from pixel centres, which keeps the sprite symmetric. Corner
                // pixels lie at about 1.39 radii, where Falloff yields 0, so the square's corners
                // are transparent.
                const float d = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
                SetPixel(*t, x, y, 1.0f, 1.0f, 1.0f, Falloff(d));
            }
        return t;
    }();
    return texture;
}

const std::shared_ptr<Texture>& Textures::SoftLine() {
    static const std::shared_ptr<Texture> texture = [] {
        auto t = Texture::Blank("SoftLine", kLineLength, kLineWidth);
        const float half = kLineWidth * 0.5f;
        // Only the row affects the alpha, so every column is identical and the texture can stretch
        // along a line without visible change.
        for (int y = 0; y < kLineWidth; ++y)
            for (int x = 0; x < kLineLength; ++x)
                SetPixel(*t, x, y, 1.0f, 1.0f, 1.0f, Falloff(std::abs(y + 0.5f - half) / half));
        return t;
    }();
    return texture;
}

std::array<std::shared_ptr<Texture>, 6> Textures::StarField(int faceSize, int starsPerFace, uint32_t seed) {
    static const char* const kFaceNames[6] = {"StarsPosX", "StarsNegX", "StarsPosY", "StarsNegY", "StarsPosZ", "StarsNegZ"};
    std::array<std::shared_ptr<Texture>, 6> faces;
    // One generator runs on through all six faces; restarting it per face would repeat the same
    // stars on each.
    XorShift32 rng(seed);
    for (int f = 0; f < 6; ++f) {
        faces[f] = Texture::Blank(kFaceNames[f], faceSize, faceSize);
        // Byte 3 of each pixel is alpha, so the loop visits 3, 7, 11 and so on to make the
        // background opaque.
        for (size_t i = 3; i < faces[f]->pixels.size(); i += 4) faces[f]->pixels[i] = 255;
        for (int s = 0; s < starsPerFace; ++s) AddStar(*faces[f], rng);
    }
    return faces;
}

}  // namespace engine
