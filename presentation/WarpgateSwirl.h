#pragma once

#include "engine/core/Component.h"

// Turns its object about the vertical axis on the game clock, so a paused game holds it still.
class WarpgateSwirl : public engine::Component {
public:
    float RateOfSpin = 90.0f;  // degrees per second; negative turns the other way
    void Update() override;

private:
    float angle_ = 0.0f;
};
