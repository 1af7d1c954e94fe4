#pragma once

#include "engine/core/Component.h"
#include "engine/gui/Rect.h"

#include <memory>

namespace engine {
class Texture;
}

// The analog circle of the top-down view: the ship faces at once wherever the finger is, seen from the
// circle's centre (0 up the screen, 90 to the right).
class uibuttonsMovementAnalogCircularButton1 : public engine::Component {
public:
    static constexpr const char* s_Texture      = "Textures/uibuttons/analogcircularbutton1";
    static constexpr float       DrawInset      = 0.075f;  // of the touch square, each side
    static constexpr float       DrawFraction   = 0.85f;

    engine::Rect r_motion_touch;
    bool         pressed = false;  // a finger on it this frame
    engine::Rect r_motion_draw;
    std::shared_ptr<engine::Texture> t2d_motion;

    // The height of every movement and fire button's touch area: 0.4 of the shorter side.
    static float NominalControlAreaHeight();

    void Start() override;
    void Update() override;
    void OnGui() override;
};
