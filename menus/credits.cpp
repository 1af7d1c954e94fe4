#include "menus/credits.h"

#include "presentation/AttractMode.h"
#include "online/BuildDate.h"
#include "input/Escape.h"
#include "menus/mainmenu.h"
#include "presentation/MR.h"
#include "presentation/OurStyles.h"

#include "engine/core/Object.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"

namespace {

constexpr float kFirstLineY = 0.08f;   // of the screen height
constexpr float kLinePitch  = 0.045f;
constexpr float kLineHeight = 0.07f;

}  // namespace

const std::vector<credits::CreditLine>& credits::Lines() {
    static const std::vector<CreditLine> lines = {
        {0, "Skarvers Credits", 20},
        {2, "\"One small step for code...\"", 16},
        {4, "Programming and game design", 16},
        {5, "The Skarvers team", 20},
        {7, "Designs for world domination", 16},
        {8, "The Skarvers team", 20},
        {9, "with everyone who playtested", 20},
        {11, "Our own engine on SDL2 and OpenGL ES", 16},
    };
    return lines;
}

engine::Rect credits::LR(int n) {
    return MR::SR(0.0f, kFirstLineY + kLinePitch * static_cast<float>(n), 1.0f, kLineHeight);
}

void credits::Start() {
    engine::Object* self = GetObject();
    self->AddComponent<Escape>();
    self->AddComponent<BuildDate>();
    self->AddComponent<AttractMode>();
}

// The back component answers the Escape key too, with the main menu. Asked after every update, the
// options screen is the last load of the frame and so the one reached: back from the credits is where
// they were opened from.
void credits::LateUpdate() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) mainmenu::ActivateOptions();
}

void credits::OnGui() {
    for (const CreditLine& line : Lines()) engine::Gui::Label(LR(line.n), line.text, &OurStyles::LABELCJ(line.size));
    mainmenu::GuiProcessPlayButtonSingle(MR::mr8(-1));
}
