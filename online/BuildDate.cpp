/*
 * Draws the build stamp in grey during the GUI pass, then sets the colour to white so that later
 * drawing does not inherit the grey.
 */
#include "online/BuildDate.h"

#include "presentation/MR.h"
#include "presentation/OurStyles.h"

#include "engine/gui/Gui.h"

#include <glm/vec4.hpp>

namespace {

constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace

void BuildDate::OnGui() {
    engine::Gui::SetColor(kGrey);
    engine::Gui::Label(MR::FR(0.01f, 0.96f, 0.4f, 0.04f), s_BuildDate, &OurStyles::LABELLJ(FontSize));
    engine::Gui::SetColor({1.0f, 1.0f, 1.0f, 1.0f});
}
