/*
 * Draws one line of flying help near the bottom of the screen, naming the player's own keys once
 * any of them differs from the defaults. The text is built anew on each GUI pass, so a rebinding
 * shows at once.
 */
#include "input/DisplayKeyboardHelp.h"

#include "game/GameEvents.h"

#include "engine/gui/Gui.h"
#include "input/Bindings.h"
#include "settings/configure.h"

#include <algorithm>
#include "presentation/MR.h"
#include "presentation/OurStyles.h"
#include "settings/ProductConfiguration.h"

namespace {
constexpr glm::vec4 helpGrey{0.72f, 0.72f, 0.72f, 1.0f};
constexpr glm::vec4 shadow{0.0f, 0.0f, 0.0f, 0.85f};
constexpr float     kShadowOffset = 0.0015f;  // of the screen width: a pixel or two
}  // namespace

// The fixed text serves while all five flying actions have their default keyboard keys; changes to
// pause, the menus or the pad do not count.
std::string DisplayKeyboardHelp::HelpText() {
    using Action = BindingTable::Action;
    const Bindings& b       = Bindings::Instance();
    bool            chosen  = false;
    for (Action a : {Action::TurnLeft, Action::TurnRight, Action::Thrust, Action::Fire, Action::Phase})
        chosen = chosen || !b.Table().IsDefault(a, BindingTable::Device::Keyboard, configure::Instance().TV);
    if (!chosen) return s_HelpText;
    auto key = [&b](Action a) {
        const BindingTable::Keys& keys = b.Table().Get(a, BindingTable::Device::Keyboard);
        // Shows the first key only: thrust on UpArrow and Space reads "[UP]", and an action
        // without keys reads "[-]".
        return "[" + (keys.empty() ? std::string("-") : BindingTable::KeyLabel(keys.front())) + "]";
    };
    return key(Action::TurnLeft) + " / " + key(Action::TurnRight) + " to rotate ship, " + key(Action::Thrust) +
           " to thrust - " + key(Action::Fire) + " fires weapon, " + key(Action::Phase) + " to Phase";
}

// The line lies over the play field, where grey rocks drift under it: a dark outline keeps it legible.
void DisplayKeyboardHelp::OnGui() {
    if (ProductConfiguration::EnableMovieTakingMode || GameEvents::ReplayDrives) return;
    const engine::Rect r = MR::FR(0.05f, 0.94f, 0.9f, 0.05f);
    // At least one pixel: 1920 wide gives 2.88, while 600 would give 0.9 and is raised to 1.
    const float d = std::max(1.0f, kShadowOffset * MR::ScreenWidth());
    const engine::GuiStyle& style = OurStyles::LABELCJ(FontSize);
    const std::string       text  = HelpText();
    engine::Gui::SetColor(shadow);
    // Four dark copies, one to each side, must be drawn before the grey text or they would cover
    // it.
    for (const glm::vec2 o : {glm::vec2(-d, 0.0f), glm::vec2(d, 0.0f), glm::vec2(0.0f, -d), glm::vec2(0.0f, d)})
        engine::Gui::Label(r.Moved(o.x, o.y), text, &style);
    engine::Gui::SetColor(helpGrey);
    engine::Gui::Label(r, text, &style);
    // Back to white, so that the grey does not tint what is drawn next.
    engine::Gui::SetColor(glm::vec4(1.0f));
}
