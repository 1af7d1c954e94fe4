#pragma once

#include "game/GoodTypeEnergyController.h"

// Adds its amount to the ship's shields.
class GoodTypeShieldController : public GoodTypeEnergyController {
protected:
    void Award(float value) override;
    float MinAward() const override;
    float MaxAward() const override;
};
