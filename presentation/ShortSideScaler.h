#pragma once

#include "engine/core/Component.h"

// Keeps a canvas's reference size along the screen's shorter side whichever way the screen is turned,
// by matching its CanvasScaler to the height in landscape and to the width in portrait. On the
// canvas's object, beside the scaler.
class ShortSideScaler : public engine::Component {
public:
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};
