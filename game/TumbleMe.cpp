/*
 * Turns the object by an angle computed afresh from the running time and the random values Start
 * picked, so frame-time errors never add up.
 */
#include "game/TumbleMe.h"

#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"

#include <glm/gtc/quaternion.hpp>

void TumbleMe::Start() {
    const float aboutX = engine::Random::Real(0.0f, 360.0f);
    const float aboutY = engine::Random::Real(0.0f, 360.0f);
    orientation = engine::Transform::Euler({aboutX, aboutY, 0.0f});
    SpinBase = engine::Random::Real(0.0f, 360.0f);
    SpinSign = engine::Random::Int(0, 1) == 0 ? -1 : 1;
    if (RateOfSpin == 0.0f) RateOfSpin = engine::Random::Real(kMinRandomRate, kMaxRandomRate);
}

void TumbleMe::Update() {
    const float t = static_cast<float>(engine::Time::TimeSinceStart());
    // With base 90, sign -1 and rate 30, a time of two seconds gives 30 degrees.
    const float spin = SpinBase + t * static_cast<float>(SpinSign) * RateOfSpin;
    // As the right-hand factor the spin turns about the object's own x axis, whose direction stays
    // as orientation set it.
    transform().SetLocalRotation(orientation * glm::angleAxis(glm::radians(spin), glm::vec3(1.0f, 0.0f, 0.0f)));
}
