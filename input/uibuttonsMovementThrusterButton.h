#pragma once

#include "engine/core/Component.h"
#include "engine/gui/Rect.h"

#include <memory>

namespace engine {
class Texture;
}

// The on-screen thrust button, next to the fire button.
class uibuttonsMovementThrusterButton : public engine::Component {
public:
    engine::Rect r_thrust_draw;
    engine::Rect r_thrust_touch;
    bool         pressed = false;  // a finger on it this frame
    std::shared_ptr<engine::Texture> t2d_thrust;

    void Start() override;
    void Update() override;
    void OnGui() override;

private:
    bool wasTouched_ = false;
    bool thrustOn_   = false;  // held, or latched by a toggle
};
