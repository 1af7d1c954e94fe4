#pragma once

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace engine::ui {

// How many screen pixels a canvas unit is, on the canvas's object.
//   ConstantPixelSize    constantScaleFactor, whatever the screen
//   ScaleWithScreenSize  the screen compared with referenceResolution: matchWidthOrHeight 0 keeps
//                        the reference width across the screen, 1 the reference height, and values
//                        between blend the two on a logarithmic scale (so 0.5 on a screen twice as
//                        wide and as tall as the reference gives 2, and one twice as wide only
//                        gives sqrt 2)
class CanvasScaler : public engine::Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode         = ScaleMode::ConstantPixelSize;
    float     constantScaleFactor = 1.0f;
    glm::vec2 referenceResolution{800.0f, 600.0f};
    float     matchWidthOrHeight  = 0.0f;

    float scaleFactor() const;                       // for the current screen
    float ScaleFactorFor(glm::vec2 screenSize) const;
};

}  // namespace engine::ui
