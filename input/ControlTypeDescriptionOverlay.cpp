#include "input/ControlTypeDescriptionOverlay.h"

#include "engine/gui/Gui.h"
#include "presentation/MR.h"
#include "presentation/OurStyles.h"

std::string ControlTypeDescriptionOverlay::Describe(MovementControlType mct) {
    // Appended rather than "(" + name: g++ 12 at -O3 reports a false -Wrestrict inside the string's operator+.
    std::string text = "(";
    text += MovementControlOptions::GetMovementControlName(mct);
    text += ")";
    return text;
}

namespace {
constexpr float kAboveControls = 0.44f;  // of the shorter screen axis, from the bottom
}  // namespace

void ControlTypeDescriptionOverlay::GuiDescribeControls(MovementControlType mct) {
    const float sw = MR::ScreenWidth();
    const float sh = MR::ScreenHeight();
    // Above the tallest of the schemes' controls in the lower left (the analog ring), not across it.
    const engine::Rect where{0.05f * sw, sh - kAboveControls * MR::MINAXIS(), 0.9f * sw, 0.06f * sh};
    engine::Gui::Label(where, Describe(mct), &OurStyles::LABELLJ(FontSize));
}
