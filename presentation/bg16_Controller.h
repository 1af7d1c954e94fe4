#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Spins the first child of its object about the vertical axis: the turning head of a beacon model.
class bg16_Controller : public engine::Component {
public:
    static constexpr float SpinRate = 150.0f;  // degrees per second of game time

    engine::ObjectRef visible;  // the part that turns
    float facing = 0.0f;        // degrees about the vertical axis

    void Start() override;
    void Update() override;
};
