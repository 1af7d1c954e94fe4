#pragma once

#include "engine/core/Component.h"
#include "engine/gui/Rect.h"

#include <memory>

namespace engine {
class Texture;
}

// The two on-screen turn buttons: bottom left, or at the right edge for southpaws.
class uibuttonsMovementTwoButtons : public engine::Component {
public:
    engine::Rect r_left_draw;
    engine::Rect r_left_touch;
    engine::Rect r_right_draw;
    engine::Rect r_right_touch;
    bool         leftPressed = false, rightPressed = false;  // fingers on them this frame
    std::shared_ptr<engine::Texture> t2d_left;
    std::shared_ptr<engine::Texture> t2d_right;

    void Start() override;
    void Update() override;
    void OnGui() override;
};
