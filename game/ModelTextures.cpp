/*
 * Paints textures pixel by pixel from sines, distances and seeded noise. The surface patterns are
 * filled at once, and the repeating ones use whole cycles or noise sampled on closed circles so
 * that their edges meet. StarrySky returns sized faces without pixels that share one paint
 * callback; when it runs, it fills the six together, clouds first and stars after. The clouds go
 * from face position to direction through FaceDirection and the stars come back through FacePixel,
 * so those two must change together.
 */
#include "game/ModelTextures.h"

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
constexpr int kSkyFace = 512, kSkyStars = 2400;
// Pixels between cloud samples: a 512-pixel face needs 65 x 65 = 4225 noise lookups instead of
// 262144.
constexpr int kCloudStep = 8;

// Clamping first makes sums above 1 saturate instead of wrapping; 0.5 becomes 127.5 and rounds to
// 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void Put(Texture& t, int x, int y, const glm::vec4& c) {
    // Four bytes per pixel, row after row; x and y must lie inside the texture.
    uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
    for (int k = 0; k < 4; ++k) p[k] = ToByte(c[k]);
}

// Tileable noise: the u and v circles of a torus sampled in 4D, folded into 3D lookups.
float TileNoise(float u, float v, float scale, uint32_t seed) {
    // As angles, 0 and 1 are the same point, which is what makes opposite edges match.
    const float a = u * glm::two_pi<float>(), b = v * glm::two_pi<float>();
    const glm::vec3 p(std::cos(a) * scale, std::sin(a) * scale, std::cos(b) * scale + std::sin(b) * scale * 0.7f);
    return ProceduralNoise::Fractal(p + 20.0f, 3, seed);
}

// Direction through a pixel of a cube face, as Material::skyFaces lays them out.
glm::vec3 FaceDirection(int face, float s, float t) {
    // s and t run from -1 to 1, with t = 1 at the top row. The result is not of unit length: at a
    // face's corner it is sqrt(3) long.
    switch (face) {
    case 0:  return {1.0f, t, -s};
    case 1:  return {-1.0f, t, s};
    case 2:  return {s, 1.0f, -t};
    case 3:  return {s, -1.0f, t};
    case 4:  return {s, t, 1.0f};
    default: return {-s, t, -1.0f};
    }
}

// The face and pixel a direction passes through: the inverse of FaceDirection.
bool FacePixel(const glm::vec3& d, int size, int& face, int& x, int& y) {
    // The largest component picks the face, ties going to x and then y, and dividing by it
    // projects the direction onto that face. d must not be zero.
    const glm::vec3 a = glm::abs(d);
    float s, t;
    if (a.x >= a.y && a.x >= a.z) {
        face = d.x > 0.0f ? 0 : 1;
        s = (d.x > 0.0f ? -d.z : d.z) / a.x;
        t = d.y / a.x;
    } else if (a.y >= a.z) {
        face = d.y > 0.0f ? 2 : 3;
        s = d.x / a.y;
        t = (d.y > 0.0f ? -d.z : d.z) / a.y;
    } else {
        face = d.z > 0.0f ? 4 : 5;
        s = (d.z > 0.0f ? d.x : -d.x) / a.z;
        t = d.y / a.z;
    }
    // For size 512, s = 0 gives column 256, and s = 1 gives 512, which is off the face and makes
    // the result false.
    x = static_cast<int>((s + 1.0f) * 0.5f * static_cast<float>(size));
    y = static_cast<int>((1.0f - t) * 0.5f * static_cast<float>(size));
    return x >= 0 && y >= 0 && x < size && y < size;
}

void AddLight(Texture& t, int x, int y, const glm::vec3& c) {
    // The arms of a star near a border can fall outside; they are dropped, not carried to the next
    // face.
    if (x < 0 || y < 0 || x >= t.width || y >= t.height) return;
    uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
    for (int k = 0; k < 3; ++k) p[k] = ToByte(static_cast<float>(p[k]) / 255.0f + c[k]);
}

// Faint clouds from 3D noise on the direction, so the faces meet without seams. The clouds are smooth,
// so the noise is taken on a coarse grid and blended between its points.
void PaintClouds(Texture& face, int faceIndex, uint32_t seed, const glm::vec3& color) {
    // One point more than there are cells, so the last pixels have a neighbour on both sides: 512
    // / 8 + 1 = 65, and x = 511 blends columns 63 and 64.
    const int grid = face.width / kCloudStep + 1;
    std::vector<float> cloud(static_cast<size_t>(grid) * grid);
    for (int gy = 0; gy < grid; ++gy)
        for (int gx = 0; gx < grid; ++gx) {
            // Columns 0 and 64 fall exactly on s = -1 and s = 1, so adjoining faces sample the
            // same directions along their shared edge.
            const float s = static_cast<float>(gx * kCloudStep) / static_cast<float>(face.width) * 2.0f - 1.0f;
            const float t = 1.0f - static_cast<float>(gy * kCloudStep) / static_cast<float>(face.height) * 2.0f;
            const float n = ProceduralNoise::Fractal(glm::normalize(FaceDirection(faceIndex, s, t)) * 2.2f + 5.0f, 5, seed);
            // Noise up to 0.45 leaves the sky clear, and the power keeps thin cloud faint: 0.7
            // becomes 0.55, then 0.38, and ends at 0.17. The result is at most 0.45.
            cloud[static_cast<size_t>(gy) * grid + gx] = std::pow(std::clamp((n - 0.45f) * 2.2f, 0.0f, 1.0f), 1.6f) * 0.45f;
        }
    auto at = [&](int x, int y) { return cloud[static_cast<size_t>(std::min(y, grid - 1)) * grid + std::min(x, grid - 1)]; };
    for (int y = 0; y < face.height; ++y)
        for (int x = 0; x < face.width; ++x) {
            const int gx = x / kCloudStep, gy = y / kCloudStep;
            const float fx = static_cast<float>(x % kCloudStep) / kCloudStep, fy = static_cast<float>(y % kCloudStep) / kCloudStep;
            const float top = at(gx, gy) * (1.0f - fx) + at(gx + 1, gy) * fx;
            const float bottom = at(gx, gy + 1) * (1.0f - fx) + at(gx + 1, gy + 1) * fx;
            AddLight(face, x, y, color * (top * (1.0f - fy) + bottom * fy));
        }
}

// Stars scattered evenly over the sphere of directions, a few bright ones with a small cross.
void ScatterStars(std::array<std::shared_ptr<Texture>, 6>& faces, uint32_t seed) {
    constexpr float kBright = 0.93f, kHalo = 0.45f;
    // The last | 1 rules out a state of 0, which the shifts and xors below would never leave.
    uint32_t state = (seed * 2654435761u + 1u) | 1u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits fit a float exactly, so the result stays below 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < kSkyStars; ++i) {
        // Equal slices of z cover equal areas of a sphere, so the stars do not crowd at the poles.
        const float z = next() * 2.0f - 1.0f, phi = next() * glm::two_pi<float>();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const glm::vec3 d(r * std::cos(phi), r * std::sin(phi), z);
        // Drawn before the skip below, so each star uses four numbers and a skipped one does not
        // shift the rest.
        const float brightness = next(), warm = next() - 0.5f;
        int face, x, y;
        if (!FacePixel(d, kSkyFace, face, x, y)) continue;
        // The cube makes bright stars rare: a brightness of 0.5 gives level 0.34, and 0.9 gives
        // 0.80.
        const float level = 0.25f + 0.75f * brightness * brightness * brightness;
        const glm::vec3 c(level * (1.0f + 0.25f * warm), level, level * (1.0f - 0.25f * warm));
        Texture& t = *faces[face];
        AddLight(t, x, y, c);
        if (brightness <= kBright) continue;
        AddLight(t, x + 1, y, c * kHalo);
        AddLight(t, x - 1, y, c * kHalo);
        AddLight(t, x, y + 1, c * kHalo);
        AddLight(t, x, y - 1, c * kHalo);
    }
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
            // The frequencies 1, 3, 5, 7 and 9 are whole cycles, so the sum is equal at both ends.
            // The phase must not depend on x, or the curve would break up.
            offset += std::sin(u * glm::two_pi<float>() * static_cast<float>(k * 2 - 1) + phase) / static_cast<float>(k);
        }
        // The amplitudes 1 to 1/5 add up to about 2.28, so the centre stays between 0.23 and 0.77,
        // inside the rows that are faded at the edges.
        path[x] = 0.5f + offset * 0.12f;
    }
    for (int y = 0; y < kBoltWidth; ++y)
        for (int x = 0; x < kBoltLength; ++x) {
            const float v = (static_cast<float>(y) + 0.5f) / kBoltWidth;
            const float d = std::abs(v - path[x]) * kBoltWidth;                 // pixels from the core
            // A narrow core over a wide glow: two pixels out, the core is down to 0.09 and the
            // glow still 0.27.
            const float core = std::exp(-d * d * 0.6f);
            const float glow = std::exp(-d * 0.25f) * 0.45f;
            const float edge = std::clamp(static_cast<float>(std::min(y, kBoltWidth - 1 - y)) / 5.0f, 0.0f, 1.0f);  // clear at both edges
            const float a = std::min(1.0f, core + glow) * edge;
            // The shape sits in alpha alone; the colour stays white where clear, so blending
            // between pixels adds no dark fringe.
            Put(*t, x, y, {1.0f, 1.0f, 1.0f, a});
        }
    return t;
}

std::shared_ptr<Texture> ModelTextures::Honeycomb() {
    auto t = Texture::Blank("Honeycomb", kPatternSize, kPatternSize);
    constexpr float kCells = 4.0f;
    // With every other row shifted by half a cell, this spacing puts a centre's six neighbours at
    // distance 1.
    const float rowHeight = std::sqrt(3.0f) * 0.5f;
    for (int y = 0; y < kPatternSize; ++y)
        for (int x = 0; x < kPatternSize; ++x) {
            // Distance to the nearest cell centre of a hexagonal lattice, against the next nearest.
            const glm::vec2 p(static_cast<float>(x) / kPatternSize * kCells, static_cast<float>(y) / kPatternSize * kCells * rowHeight * 2.0f);
            float nearest = 1e9f, second = 1e9f;
            // The image covers 4 columns and 8 rows. The margin around them gives border pixels
            // their neighbours outside, and the even row count lets the shifted rows meet when
            // repeated.
            for (int row = -1; row <= 9; ++row)
                for (int col = -1; col <= 5; ++col) {
                    const glm::vec2 c(static_cast<float>(col) + (row % 2 != 0 ? 0.5f : 0.0f), static_cast<float>(row) * rowHeight);
                    const float d = glm::length(p - c);
                    if (d < nearest) { second = nearest; nearest = d; }
                    else if (d < second) second = d;
                }
            // On a border both distances are equal and edge is 1; a difference of 0.2 leaves 0.20,
            // and a cell's centre about 0.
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
            // u adds exactly one cycle across the width, so the right edge meets the left; a
            // factor that is not whole would leave a seam.
            const float swirl = 0.5f + 0.5f * std::sin((n * 3.0f + u) * glm::two_pi<float>());
            Put(*t, x, y, {1.0f, 1.0f, 1.0f, 0.35f + 0.65f * swirl * n});
        }
    return t;
}

std::shared_ptr<Texture> ModelTextures::Bands() {
    auto t = Texture::Blank("Bands", kPatternSize, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < kPatternSize; ++x) {
            // Four whole cycles in 64 pixels: brightest at x = 4 with g = 0.95, darkest at x = 12
            // with 0.45.
            const float band = 0.5f + 0.5f * std::sin(static_cast<float>(x) / kPatternSize * glm::two_pi<float>() * 4.0f);
            const float g = 0.45f + 0.5f * band;
            Put(*t, x, y, {g, g, g, 1.0f});
        }
    return t;
}

std::array<std::shared_ptr<Texture>, 6> ModelTextures::StarrySky(uint32_t seed, const glm::vec3& cloudColor) {
    // The order has to match the face numbers in FaceDirection.
    static const char* const kFaceNames[6] = {"SkyPosX", "SkyNegX", "SkyPosY", "SkyNegY", "SkyPosZ", "SkyNegZ"};
    std::array<std::shared_ptr<Texture>, 6> faces;
    for (int f = 0; f < 6; ++f) {
        faces[f] = std::make_shared<Texture>();
        faces[f]->SetName(kFaceNames[f]);
        faces[f]->width = kSkyFace;
        faces[f]->height = kSkyFace;
    }
    // The six faces are painted together (the stars cross their edges), when the first one is needed.
    std::array<std::weak_ptr<Texture>, 6> weak;  // weak: a face's painter must not keep the faces alive
    for (int f = 0; f < 6; ++f) weak[f] = faces[f];
    auto paintAll = [weak, seed, cloudColor](Texture&) {
        // Holds the faces while they are painted. If one is already gone, nothing is painted,
        // since stars may land on any of the six.
        std::array<std::shared_ptr<Texture>, 6> faces;
        for (int f = 0; f < 6; ++f)
            if (!(faces[f] = weak[f].lock())) return;
        for (int f = 0; f < 6; ++f) {
            faces[f]->paint = nullptr;
            faces[f]->pixels.assign(static_cast<size_t>(kSkyFace) * kSkyFace * 4, 0);
            // Alpha is set here because AddLight changes only the colour bytes.
            for (size_t i = 3; i < faces[f]->pixels.size(); i += 4) faces[f]->pixels[i] = 255;
            PaintClouds(*faces[f], f, seed, cloudColor);
        }
        // Runs after the loop, because a star may need any face's pixels and a later assign would
        // erase stars already drawn.
        ScatterStars(faces, seed);
    };
    for (auto& face : faces) face->paint = paintAll;
    return faces;
}
