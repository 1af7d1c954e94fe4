#pragma once

#include "engine/ui/Graphic.h"

// A retained-UI element that draws nothing yet catches every press over its rectangle, so an
// invisible area takes touches and clicks (and blocks what lies behind it).
class InvisibleGraphic : public engine::ui::Graphic {
public:
    void PopulateMesh(engine::ui::UIMesh& mesh) const override;        // adds nothing
    bool IsRaycastLocationValid(glm::vec2 screenPoint) const override;  // anywhere in its rect
};
