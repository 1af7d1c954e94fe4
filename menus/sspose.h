#pragma once

#include "engine/core/Component.h"

// Sets the play scene up for store screenshots: a plausible score and reserve, the arcade head-up
// display and the pause menu, with the clock kept running.
class sspose : public engine::Component {
public:
    static constexpr int ScoreStep    = 10;    // scores are whole tens
    static constexpr int LowestSteps  = 500;   // 5,000 points
    static constexpr int StepsBelow   = 8000;  // under 80,000 points
    static constexpr int FewestShips  = 1;
    static constexpr int ShipsBelow   = 5;

    void Start() override;
    void Update() override;
};
