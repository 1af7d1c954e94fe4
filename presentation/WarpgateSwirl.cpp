/*
 * Accumulates the angle frame by frame, so RateOfSpin can change without a jump; wrapping keeps it
 * small and precise.
 */
#include "presentation/WarpgateSwirl.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

#include <cmath>

void WarpgateSwirl::Update() {
    angle_ = std::fmod(angle_ + RateOfSpin * engine::Time::DeltaTime(), 360.0f);
    transform().SetLocalRotation(engine::Transform::Euler({0.0f, angle_, 0.0f}));
}
