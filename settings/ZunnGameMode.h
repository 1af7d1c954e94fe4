#pragma once

#include <cstdint>

// How a game is played. The numbers are stored, so they never change; INVALID given to an operation
// means the current mode.
enum class ZunnGameMode : int32_t {
    INVALID  = 0,
    ARCADE   = 1,  // endless waves, scored on the leaderboards
    SKARVERS = 2,  // the campaign across a galaxy of sectors
    MAXIMUM  = 3,
};
