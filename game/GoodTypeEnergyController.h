#pragma once

#include "game/GoodTypeController.h"

// A powerup that adds its amount to one of the ship's energy stores; its size shows the amount.
class GoodTypeEnergyController : public GoodTypeController {
public:
    static constexpr float kUnsetAmount = 0.01f;  // below this the amount is picked at random

    float amount = 0.0f;

    void YouWereCollected() override;
    void Start() override;
    void Update() override;

protected:
    virtual void Award(float value) = 0;
    virtual float MinAward() const = 0;
    virtual float MaxAward() const = 0;
};
