#pragma once

#include "input/MovementControlOptions.h"

// Names the movement control scheme near the bottom of the screen, under a "CONTROLS" or "CHANGE"
// button.
class ControlTypeDescriptionOverlay {
public:
    static constexpr int FontSize = 12;

    static void GuiDescribeControls(MovementControlType mct);  // in a GUI pass
    static std::string Describe(MovementControlType mct);      // "(" + the scheme's name + ")"
};
