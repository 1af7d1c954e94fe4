#include "presentation/ModelTextures.h"

#include "game/ProceduralNoise.h"

#include "engine/resources/Asset.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using engine::Texture;

constexpr int kBoltLength = 128, kBoltWidth = 32;
constexpr int kPatternSize = 64;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void Put(Texture& t, int x, int y, const glm::vec4& c) {
    uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
    for (int k = 0; k < 4; ++k) p[k] = ToByte(c[k]);
}

// Tileable noise: the u and v circles of a torus sampled in 4D, folded into 3D lookups.
float TileNoise(float u, float v, float scale, uint32_t seed) {
    const float a = u * glm::two_pi<float>(), b = v * glm::two_pi<float>();
    const glm::vec3 p(std::cos(a) * scale, std::sin(a) * scale, std::cos(b) * scale + std::sin(b) * scale * 0.7f);
    return ProceduralNoise::Fractal(p + 20.0f, 3, seed);
}

}  // namespace

std::shared_ptr<Texture> ModelTextures::LightningBolt(uint32_t seed) {
    auto t = Texture::Blank("LightningBolt", kBoltLength, kBoltWidth);
    // The bolt's centre wanders across v; a periodic sum keeps the two ends level so it tiles.
    float path[kBoltLength];
    for (int x = 0; x < kBoltLength; ++x) {
        const float u = static_cast<float>(x) / kBoltLength;
        float offset = 0.0f;
        for (int k = 1; k <= 5; ++k) {
            const float phase = ProceduralNoise::Hash(k, 0, 0, seed) * glm::two_pi<float>();
            offset += std::sin(u * glm::two_pi<float>() * static_cast<float>(k * 2 - 1) + phase) / static_cast<float>(k);
        }
        path[x] = 0.5f + offset * 0.12f;
    }
    for (int y = 0; y < kBoltWidth; ++y)
        for (int x = 0; x < kBoltLength; ++x) {
            const float v = (static_cast<float>(y) + 0.5f) / kBoltWidth;
            const float d = std::abs(v - path[x]) * kBoltWidth;                 // pixels from the core
            const float core = std::exp(-d * d * 0.6f);
            const float glow = std::exp(-d * 0.25f) * 0.45f;
            const float edge = std::clamp(static_cast<float>(std::min(y, kBoltWidth - 1 - y)) / 5.0f, 0.0f, 1.0f);  // clear at both edges
            const float a = std::min(1.0f, core + glow) * edge;
            Put(*t, x, y, {1.0f, 1.0f, 1.0f, a});
        }
    return t;
}

std::shared_ptr<Texture> ModelTextures::Honeycomb() {
    auto t = Texture::Blank("Honeycomb", kPatternSize, kPatternSize);
    constexpr float kCells = 4.0f;
    const float rowHeight = std::sqrt(3.0f) * 0.5f;
    for (int y = 0; y < kPatternSize; ++y)
        for (int x = 0; x < kPatternSize; ++x) {
            // Distance to the nearest cell centre of a hexagonal lattice, against the next nearest.
            const glm::vec2 p(static_cast<float>(x) / kPatternSize * kCells, static_cast<float>(y) / kPatternSize * kCells * rowHeight * 2.0f);
            float nearest = 1e9f, second = 1e9f;
            for (int row = -1; row <= 9; ++row)
                for (int col = -1; col <= 5; ++col) {
                    const glm::vec2 c(static_cast<float>(col) + (row % 2 != 0 ? 0.5f : 0.0f), static_cast<float>(row) * rowHeight);
                    const float d = glm::length(p - c);
                    if (d < nearest) { second = nearest; nearest = d; }
                    else if (d < second) second = d;
                }
            const float edge = std::exp(-(second - nearest) * (second - nearest) * 40.0f);
            const float shimmer = 0.6f + 0.4f * TileNoise(static_cast<float>(x) / kPatternSize, static_cast<float>(y) / kPatternSize, 2.0f, 5u);
            Put(*t, x, y, {1.0f, 1.0f, 1.0f, edge * shimmer + 0.08f});
        }
    return t;
}

std::shared_ptr<Texture> ModelTextures::PlasmaSwirl() {
    auto t = Texture::Blank("PlasmaSwirl", kPatternSize, kPatternSize);
    for (int y = 0; y < kPatternSize; ++y)
        for (int x = 0; x < kPatternSize; ++x) {
            const float u = static_cast<float>(x) / kPatternSize, v = static_cast<float>(y) / kPatternSize;
            const float n = TileNoise(u, v, 1.5f, 9u);
            const float swirl = 0.5f + 0.5f * std::sin((n * 3.0f + u) * glm::two_pi<float>());
            Put(*t, x, y, {1.0f, 1.0f, 1.0f, 0.35f + 0.65f * swirl * n});
        }
    return t;
}

namespace {

constexpr float kSpriteFadeStart = 0.82f;  // radius from which every sprite fades out, to 0 at the inscribed circle

// 1 inside kSpriteFadeStart, falling smoothly to 0 at radius 1: a sprite is drawn on a square quad, and
// any alpha left at the square's border shows that square over the backdrop.
float EdgeFade(float d) {
    const float t = std::clamp((1.0f - d) / (1.0f - kSpriteFadeStart), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Paints a square sprite from a function of the offset from its centre (-1..1 on both axes) to alpha,
// faded to clear before the quad's edge whatever the shape leaves there.
template <class Shape>
std::shared_ptr<Texture> Sprite(const char* name, Shape shape) {
    auto t = Texture::Blank(name, kPatternSize, kPatternSize);
    for (int y = 0; y < kPatternSize; ++y)
        for (int x = 0; x < kPatternSize; ++x) {
            const glm::vec2 p((static_cast<float>(x) + 0.5f) / kPatternSize * 2.0f - 1.0f,
                              (static_cast<float>(y) + 0.5f) / kPatternSize * 2.0f - 1.0f);
            Put(*t, x, y, {1.0f, 1.0f, 1.0f, std::clamp(shape(p), 0.0f, 1.0f) * EdgeFade(glm::length(p))});
        }
    return t;
}

float Soft(float d) {  // 1 at the centre, 0 from the edge of the sprite on
    const float s = std::clamp(1.0f - d * d, 0.0f, 1.0f);
    return s * s;
}

}  // namespace

std::shared_ptr<Texture> ModelTextures::Ring() {
    return Sprite("Ring", [](const glm::vec2& p) {
        const float d = glm::length(p);
        const float band = (d - 0.72f) / 0.13f;  // a soft band around 0.72 of the radius
        return std::exp(-band * band) + 0.12f * Soft(d);
    });
}

std::shared_ptr<Texture> ModelTextures::Puff(uint32_t seed) {
    return Sprite("Puff", [seed](const glm::vec2& p) {
        const float d = glm::length(p);
        const float lumps = ProceduralNoise::Fractal(glm::vec3(p * 2.5f, 0.5f), 4, seed);
        return Soft(d * (0.8f + 0.5f * (1.0f - lumps))) * (0.55f + 0.6f * lumps);
    });
}

std::shared_ptr<Texture> ModelTextures::Flare() {
    return Sprite("Flare", [](const glm::vec2& p) {
        const float d = glm::length(p);
        const float rays = std::exp(-std::abs(p.x) * 28.0f) + std::exp(-std::abs(p.y) * 28.0f);
        return Soft(d * 1.6f) + 0.5f * Soft(d) * rays + 0.25f * Soft(d);
    });
}

std::shared_ptr<Texture> ModelTextures::Plume() {
    return Sprite("Plume", [](const glm::vec2& row) {
        const glm::vec2 p(row.x, -row.y);  // rows run top down, so the head at the top is +v
        constexpr float kHead = 0.55f, kHeadRadius = 0.3f;
        const float along = std::clamp((kHead - p.y) / (1.0f + kHead), 0.0f, 1.0f);  // 0 at the head, 1 at the tail
        const float halfWidth = kHeadRadius * (1.0f - along) + 0.04f;
        const float across = p.y > kHead ? glm::length(p - glm::vec2(0.0f, kHead)) : std::abs(p.x);
        const float fall = (1.0f - along) * (1.0f - along);
        return std::exp(-3.0f * (across / halfWidth) * (across / halfWidth)) * fall;
    });
}

std::shared_ptr<Texture> ModelTextures::Bands() {
    auto t = Texture::Blank("Bands", kPatternSize, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < kPatternSize; ++x) {
            const float band = 0.5f + 0.5f * std::sin(static_cast<float>(x) / kPatternSize * glm::two_pi<float>() * 4.0f);
            const float g = 0.45f + 0.5f * band;
            Put(*t, x, y, {g, g, g, 1.0f});
        }
    return t;
}
