#pragma once

#include "engine/core/Component.h"

// One phase-out of the ship from start to end: the ship vanishes for two seconds, nothing can hit it,
// and it comes back where it was with zero velocity.
class PhazeController : public engine::Component {
public:
    static constexpr float timeToRemainPhazed = 2.0f;
    static constexpr float TimeToStartPhazeIn = 1.8f;
    static constexpr const char* PhazeInSound = "fx_hyperspacejump_trimmed";

    float age = 0.0f;
    bool  StartedPhazeIn = false;

    static PhazeController* Create();  // a new object "PhazeController.Create();" carrying a controller
    void DestroyThyself();

    void Start() override;
    void Update() override;
};
