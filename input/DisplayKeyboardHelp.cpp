#include "input/DisplayKeyboardHelp.h"

#include "engine/gui/Gui.h"

#include <algorithm>
#include "presentation/MR.h"
#include "presentation/OurStyles.h"
#include "settings/ProductConfiguration.h"

namespace {
constexpr glm::vec4 helpGrey{0.72f, 0.72f, 0.72f, 1.0f};
constexpr glm::vec4 shadow{0.0f, 0.0f, 0.0f, 0.85f};
constexpr float     kShadowOffset = 0.0015f;  // of the screen width: a pixel or two
}  // namespace

// The line lies over the play field, where grey rocks drift under it: a dark outline keeps it legible.
void DisplayKeyboardHelp::OnGui() {
    if (ProductConfiguration::EnableMovieTakingMode) return;
    const engine::Rect r = MR::FR(0.05f, 0.94f, 0.9f, 0.05f);
    const float d = std::max(1.0f, kShadowOffset * MR::ScreenWidth());
    const engine::GuiStyle& style = OurStyles::LABELCJ(FontSize);
    engine::Gui::SetColor(shadow);
    for (const glm::vec2 o : {glm::vec2(-d, 0.0f), glm::vec2(d, 0.0f), glm::vec2(0.0f, -d), glm::vec2(0.0f, d)})
        engine::Gui::Label(r.Moved(o.x, o.y), s_HelpText, &style);
    engine::Gui::SetColor(helpGrey);
    engine::Gui::Label(r, s_HelpText, &style);
    engine::Gui::SetColor(glm::vec4(1.0f));
}
