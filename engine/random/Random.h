#pragma once

#include <cstdint>

namespace engine {

// The one shared generator of the game. Seedable so that headless runs and tests repeat exactly.
// Distributions are computed here rather than by <random>'s, whose results differ between standard
// libraries, so a seed gives the same game on every platform.
class Random {
public:
    static void     Seed(uint64_t seed);
    // The generator's whole state, to pick a sequence up again exactly where it was (replays).
    static void     GetState(uint64_t out[4]);
    static void     SetState(const uint64_t in[4]);
    static uint32_t NextU32();

    static int   Int(int lo, int hi);            // lo..hi, both ends included
    static int   IntBelow(int lo, int hiExcl);   // lo..hiExcl-1; returns lo when the range is empty
    static float Real(float lo, float hi);       // [lo, hi], either end possible
    static float Value();                        // [0, 1]
    static bool  Chance(float p);                // true with probability p

private:
    static uint64_t NextU64();
};

}  // namespace engine
