#pragma once

#include "engine/core/Component.h"

// Drifting rocks behind the menu screens, with no world manager: the rocks only drift and wrap.
class AttractMode : public engine::Component {
public:
    static constexpr int MaximumRocks = 39;  // no more rocks are added above this
    static constexpr int RocksPerSecond = 2;

    int  timechunk_added = 0;
    bool cameraAttached  = false;

    void Start() override;
    void Update() override;
};
