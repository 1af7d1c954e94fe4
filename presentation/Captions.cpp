#include "presentation/Captions.h"

#include "audio/VoiceLine.h"
#include "presentation/MR.h"
#include "presentation/OurStyles.h"
#include "settings/Accessibility.h"
#include "settings/PersistentSingleton.h"

#include "engine/core/World.h"
#include "engine/gui/Gui.h"

namespace {

constexpr glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.85f};
constexpr float     kShadowOffset = 0.08f;  // of the caption's height

}  // namespace

Captions& Captions::Instance() { return PersistentSingleton<Captions>::Get(s_ObjectName); }


std::string Captions::Current() {
    const VoiceLine* newest = nullptr;
    for (const VoiceLine* line : engine::FindComponents<VoiceLine>())
        if (line->Sounding() && (!newest || line->Age() < newest->Age())) newest = line;
    return newest ? newest->Caption() : std::string();
}

// Above the bottom row of on-screen buttons and the help line, below the middle of play.
engine::Rect Captions::Area() { return MR::FR(0.1f, 0.66f, 0.8f, 0.08f); }

void Captions::OnGui() {
    if (!Accessibility::Captions()) return;
    const std::string text = Current();
    if (text.empty()) return;
    using engine::Gui;
    const int       depth  = Gui::depth();
    const glm::vec4 colour = Gui::color();
    Gui::SetDepth(Depth);
    const engine::Rect r     = Area();
    const float        shift = r.height * kShadowOffset;
    // A dark copy under the words keeps them readable over any backdrop.
    Gui::SetColor(kShadow);
    Gui::Label({r.x + shift, r.y + shift, r.width, r.height}, text, &OurStyles::LABELCJ(FontSize));
    Gui::SetColor(glm::vec4(1.0f, 1.0f, 0.85f, 1.0f));
    Gui::Label(r, text, &OurStyles::LABELCJ(FontSize));
    Gui::SetColor(colour);
    Gui::SetDepth(depth);
}
