#include "input/ControlTypeDescriptionOverlay.h"

#include "engine/gui/Gui.h"
#include "presentation/MR.h"
#include "presentation/OurStyles.h"

std::string ControlTypeDescriptionOverlay::Describe(MovementControlType mct) {
    return "(" + MovementControlOptions::GetMovementControlName(mct) + ")";
}

void ControlTypeDescriptionOverlay::GuiDescribeControls(MovementControlType mct) {
    const float sw = MR::ScreenWidth();
    const float sh = MR::ScreenHeight();
    const engine::Rect where{0.05f * sw, sh - 0.36f * MR::MINAXIS(), 0.9f * sw, 0.06f * sh};
    engine::Gui::Label(where, Describe(mct), &OurStyles::LABELLJ(FontSize));
}
