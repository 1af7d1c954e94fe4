#pragma once

#include <cstdint>

// How play is seen. The numbers are stored, so they never change; INVALID given to an operation means
// the current mode.
enum class ZunnViewMode : int32_t {
    INVALID = 0,
    BASIC   = 1,  // top down
    THIRD   = 2,  // a camera following the ship
    MAXIMUM = 3,
};
