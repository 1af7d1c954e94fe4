#pragma once

#include "engine/core/Component.h"
#include "engine/gui/Rect.h"

#include <memory>

namespace engine {
class Texture;
}

// The on-screen fire button: bottom right, or at the left edge for southpaws.
class uibuttonsFireButton : public engine::Component {
public:
    engine::Rect r_fire1_draw;
    engine::Rect r_fire1_touch;
    bool         pressed = false;  // a finger on it this frame
    std::shared_ptr<engine::Texture> t2d_fire1;

    void Start() override;
    void Update() override;
    void OnGui() override;
};
