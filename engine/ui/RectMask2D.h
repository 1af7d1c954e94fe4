#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

// Clips the graphics below its object to its rect on screen (the box around it, when rotated):
// they are drawn cut by a scissor and are not hit by the pointer outside it. Nested masks intersect.
class RectMask2D : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
