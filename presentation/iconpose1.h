#pragma once

#include "engine/core/Component.h"

// Holds the game in the pose of the app icon: the gun charging at half strength in the top-down view.
class iconpose1 : public engine::Component {
public:
    static constexpr float PosedChargeLevel = 0.5f;  // seconds of held fire

    void Update() override;
};
