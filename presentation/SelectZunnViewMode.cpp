/*
 * Draws two view-mode buttons with a description beneath them, and steps the mode on a key press.
 * The settings hold the only copy of the mode: buttons and key write it there, and each GUI pass
 * reads it back to highlight the current choice.
 */
#include "presentation/SelectZunnViewMode.h"

#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "presentation/MR.h"
#include "presentation/OurStyles.h"
#include "presentation/UIColor.h"
#include "settings/ProductConfiguration.h"
#include "settings/SETTINGS.h"

void SelectZunnViewMode::CycleZunnViewMode() {
    SETTINGS::SetzunnViewMode(static_cast<ZunnViewMode>(static_cast<int>(SETTINGS::zunnViewMode()) + 1));
}

void SelectZunnViewMode::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::G)) CycleZunnViewMode();
}

void SelectZunnViewMode::OnGui() {
    const float  h = MR::ScreenHeight();
    engine::Rect r = MR::mr8(0);
    for (int i = 0; i < 2; ++i) {
        // Button rows count from 0 but the modes offered here from 1, so the rows stand for modes
        // 1 and 2.
        const auto mode = static_cast<ZunnViewMode>(i + 1);
        // A spacing of 1.2 row heights leaves a gap of 0.2 between the buttons.
        r.y             = TopFraction * h + static_cast<float>(i) * RowSpacing * r.height;
        engine::Gui::SetColor(SETTINGS::zunnViewMode() == mode ? UIColor::Yellow : glm::vec4(1.0f));
        if (engine::Gui::Button(r, ProductConfiguration::GetCurrentZunnViewModeName(mode), &OurStyles::Button4x1(ButtonFontSize)))
            SETTINGS::SetzunnViewMode(mode);
    }
    engine::Gui::SetColor(UIColor::Cyan);
    // r still holds the last button here, so this moves it to that button's lower edge. The height
    // is then stretched to reach the bottom of row -3, giving the description all the space
    // between.
    r.y += r.height;
    const engine::Rect bottom = MR::mr8(-3);
    r.height = bottom.yMax() - r.y;
    engine::Gui::Label(r, ProductConfiguration::GetCurrentGameAndViewModeLongDescriptions(),
                       &OurStyles::LABELLJ(DescriptionFontSize));
}
