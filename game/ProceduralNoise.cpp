/*
 * Builds value noise in steps: Hash gives each lattice point and seed a fixed number, Value blends
 * the eight corners of the cell around a point, and Fractal sums Value at rising frequencies.
 */
#include "game/ProceduralNoise.h"

#include <cmath>

namespace {
// The slope is zero at 0 and 1, so neighbouring cells join without a crease; 0.25 gives 0.15625.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
float Mix(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

float ProceduralNoise::Hash(int x, int y, int z, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h = (h << 17) | (h >> 15);
    h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // A float holds 24 bits exactly, so the largest result stays just below 1 instead of rounding
    // up to it.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

float ProceduralNoise::Value(const glm::vec3& p, uint32_t seed) {
    // Floor, not truncation, keeps f in range for negative input: -0.25 lies in cell -1 at 0.75.
    const glm::vec3 cell = glm::floor(p);
    const glm::vec3 f = p - cell;
    const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y), z = static_cast<int>(cell.z);
    const float sx = Smooth(f.x), sy = Smooth(f.y), sz = Smooth(f.z);
    float layer[2];
    for (int dz = 0; dz < 2; ++dz) {
        const float a = Mix(Hash(x, y, z + dz, seed), Hash(x + 1, y, z + dz, seed), sx);
        const float b = Mix(Hash(x, y + 1, z + dz, seed), Hash(x + 1, y + 1, z + dz, seed), sx);
        layer[dz] = Mix(a, b, sy);
    }
    return Mix(layer[0], layer[1], sz);
}

float ProceduralNoise::Fractal(const glm::vec3& p, int octaves, uint32_t seed) {
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    glm::vec3 q = p;
    for (int i = 0; i < octaves; ++i) {
        // Each octave has its own seed, so the octaves differ even at the origin, which scaling
        // leaves in place.
        sum += Value(q, seed + static_cast<uint32_t>(i) * 101u) * weight;
        total += weight;
        weight *= 0.5f;
        q *= 2.03f;
    }
    // Dividing by the weights used restores the range: three octaves weigh 1.75. With no octaves
    // the result is 0.
    return total > 0.0f ? sum / total : 0.0f;
}
