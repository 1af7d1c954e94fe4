#pragma once

#include <cstdint>

namespace engine {

// A small private generator for procedural art (star fields), so that making a sky neither depends
// on nor disturbs the game's shared random sequence.
class XorShift32 {
public:
    explicit XorShift32(uint32_t seed) : state_((seed * 2654435761u + 1u) | 1u) {}  // never 0, or it sticks

    float Next() {  // [0, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }

private:
    uint32_t state_;
};

}  // namespace engine
