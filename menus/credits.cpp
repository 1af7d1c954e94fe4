/*
 * Draws the credits from a fixed table of lines, each placed by its number on a grid measured in
 * fractions of the screen height. Start adds the way back, the build stamp and the backdrop as
 * components of the same object.
 */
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
    // Numbers left out of the table, such as 1 and 3, stay as blank lines on the screen.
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
    // The credits open from the options screen only: the arrow and the Escape key both lead back there.
    self->AddComponent<Escape>()->back = &mainmenu::ActivateOptions;
    self->AddComponent<BuildDate>();
    self->AddComponent<AttractMode>();
}

void credits::OnGui() {
    for (const CreditLine& line : Lines()) engine::Gui::Label(LR(line.n), line.text, &OurStyles::LABELCJ(line.size));
    mainmenu::GuiProcessPlayButtonSingle(MR::mr8(-1));
}
