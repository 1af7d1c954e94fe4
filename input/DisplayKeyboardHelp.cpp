#include "input/DisplayKeyboardHelp.h"

#include "engine/gui/Gui.h"
#include "presentation/MR.h"
#include "presentation/OurStyles.h"
#include "settings/ProductConfiguration.h"

namespace {
constexpr glm::vec4 helpGrey{0.5f, 0.5f, 0.5f, 1.0f};
}

void DisplayKeyboardHelp::OnGui() {
    if (ProductConfiguration::EnableMovieTakingMode) return;
    engine::Gui::SetColor(helpGrey);
    engine::Gui::Label(MR::FR(0.05f, 0.94f, 0.9f, 0.05f), s_HelpText, &OurStyles::LABELCJ(FontSize));
}
