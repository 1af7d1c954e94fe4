#pragma once

#include <glm/glm.hpp>

#include <cstdint>

// Smooth deterministic noise for the procedural models and textures. It depends only on its
// arguments, never on the game's shared random generator, so assets look the same in every run.
class ProceduralNoise {
public:
    static float Hash(int x, int y, int z, uint32_t seed);            // 0..1
    static float Value(const glm::vec3& p, uint32_t seed);             // 0..1, smooth between lattice points
    static float Fractal(const glm::vec3& p, int octaves, uint32_t seed);  // 0..1, octaves halving in weight
};
