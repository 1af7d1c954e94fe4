#pragma once

#include "engine/core/Component.h"

// Test keys of the development editor: J and K turn, L thrusts, ; fires.
class uibuttonsJKLSemiKeys : public engine::Component {
public:
    void Update() override;
};
