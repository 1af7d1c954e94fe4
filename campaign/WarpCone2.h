#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <array>

namespace engine {
class LineRenderer;
}

// A decorative cone of rings: one more every 0.1 s up to maxRings, each wider than the next, the
// inner ones rising first and highest once the cone is ageBeforeAnyLift old. The points are world
// positions around the world origin; the object's own position is not added.
class WarpCone2 : public engine::Component {
public:
    static constexpr int   ringSteps        = 20;
    static constexpr int   maxRings         = 8;
    static constexpr float ageBeforeAnyLift = 0.8f;
    static constexpr float ageAtMaximumLift = 2.0f;
    static constexpr float RingInterval     = 0.1f;  // seconds between new rings
    static constexpr float RingWidth        = 0.2f;

    int   numRings = 0;
    std::array<engine::Ref<engine::LineRenderer>, maxRings> ringLRs;
    float age = 0.0f;

    float lift(int i) const;

    void Update() override;

private:
    engine::LineRenderer* Ring(int i);
};
