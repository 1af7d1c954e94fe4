#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class VAButton;

// Turning in the third-person view with a floating ring: a finger dragged left or right of where it
// landed turns the ship that way.
class uibuttonsMovementVAbutton1 : public engine::Component {
public:
    static constexpr float DeadZone = 0.2f;

    engine::Ref<VAButton> vab;

    void Start() override;
    void Update() override;
};
