/*
 * Draws the cone by working out the points of its visible rings afresh each frame from its age.
 * The age sets how many rings show and, through lift(), how high each one stands, while the line
 * objects are made on first use and kept.
 */
#include "campaign/WarpCone2.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/time/Time.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string>

float WarpCone2::lift(int i) const {
    float t = age - ageBeforeAnyLift;
    if (t < 0.0f) return 0.0f;
    // Ring 7 lags by 0.1 s and ring 0 by 0.8 s. At age 2.0 that leaves 1.1 and 0.4, which squared
    // give heights of 1.21 and 0.16.
    t = std::min(t, ageAtMaximumLift) - RingInterval * static_cast<float>(maxRings - i);
    return t >= 0.0f ? t * t : 0.0f;
}

engine::LineRenderer* WarpCone2::Ring(int i) {
    ENGINE_ASSERT("campaign", i >= 0 && i < maxRings);  // the update walks the rings it owns
    if (engine::LineRenderer* line = ringLRs[static_cast<size_t>(i)].Get()) return line;
    engine::Object* child = engine::CreateObject("Ring" + std::to_string(i));
    child->SetParent(GetObject(), false);
    child->SetActive(false);
    auto* line = child->AddComponent<engine::LineRenderer>();
    line->useWorldSpace = true;
    // The extra point falls on the first one after a full turn and closes the circle.
    line->SetPositionCount(ringSteps + 1);
    line->startWidth = line->endWidth = RingWidth;
    ringLRs[static_cast<size_t>(i)] = line;
    return line;
}

void WarpCone2::Update() {
    age += engine::Time::DeltaTime();
    numRings = std::min(static_cast<int>(std::floor(age / RingInterval)), maxRings);
    for (int i = 0; i < numRings; ++i) {
        engine::LineRenderer* line = Ring(i);
        line->GetObject()->SetActive(true);
        const float r = static_cast<float>(numRings - i);
        const float y = lift(i);
        for (int k = 0; k <= ringSteps; ++k) {
            const float a = static_cast<float>(k) * glm::two_pi<float>() / ringSteps;
            line->SetPosition(k, {std::cos(a) * r, y, std::sin(a) * r});
        }
    }
}
