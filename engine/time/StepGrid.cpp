/*
 * Rounds frame steps to whole grid units and carries the rest.
 */
#include "engine/time/StepGrid.h"

#include <cmath>

namespace engine {

float StepGrid::Snap(float realStep) {
    if (!(realStep > 0.0f)) return 0.0f;
    // A step of 128.25 units gives 128, carry 0.25; the same again wants 128.5 and gives 129,
    // carry -0.5.
    const double wanted = static_cast<double>(realStep) * kUnitsPerSecond + carry_;
    const double units  = std::floor(wanted + 0.5);
    carry_ = wanted - units;
    return FromUnits(static_cast<long>(units));
}

long StepGrid::Units(float step) {
    if (!(step >= 0.0f) || step > 1e5f) return -1;
    const long units = std::lround(static_cast<double>(step) * kUnitsPerSecond);
    return FromUnits(units) == step ? units : -1;
}

}  // namespace engine
