#include "presentation/basestar1_animator.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

#include <cmath>

namespace {

constexpr double kFullTurn = 360.0;

void TurnAboutVertical(engine::Object* part, float degrees) {
    if (part) part->transform().SetLocalRotation(engine::Transform::Euler({0.0f, degrees, 0.0f}));
}

}  // namespace

void basestar1_animator::Start() {
    Upper = GetObject()->FindChild(s_UpperName);
    Lower = GetObject()->FindChild(s_LowerName);
}

void basestar1_animator::Update() {
    // Whole turns are dropped in double precision, so hours of game time leave the angle exact in float.
    const float angle = static_cast<float>(std::fmod(TurnRate * engine::Time::TimeSinceStart(), kFullTurn));
    TurnAboutVertical(Upper.Get(), angle);
    TurnAboutVertical(Lower.Get(), -angle);
}
