/*
 * Keeps no state of its own: BuildScene() creates the script object, Start() hangs the helper
 * components on it, and key presses write the view mode straight into SETTINGS, so leaving for
 * play passes no choice along.
 */
#include "menus/gameoptions.h"

#include "audio/AUDIO.h"
#include "presentation/AttractMode.h"
#include "input/Escape.h"
#include "menus/mainmenu.h"
#include "presentation/MR.h"
#include "presentation/MenuStage.h"
#include "presentation/OurStyles.h"
#include "presentation/SelectZunnViewMode.h"
#include "settings/SETTINGS.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

void gameoptions::BuildScene() {
    BuildMenuCameraAndLight();
    engine::CreateObject(s_SceneName)->AddComponent<gameoptions>();
}

void gameoptions::Start() {
    GetObject()->AddComponent<AttractMode>();
    GetObject()->AddComponent<SelectZunnViewMode>();
    GetObject()->AddComponent<Escape>();
}

// The settings keep the mode within the known ones, so stepping past either end stays there.
void gameoptions::StepViewMode(int step) {
    // The enum goes through int so a step can be added; the sum may briefly lie outside the
    // enumerators, as with -1 from value 0, and is left to the setter to bound.
    SETTINGS::SetzunnViewMode(static_cast<ZunnViewMode>(static_cast<int>(SETTINGS::zunnViewMode()) + step));
}

void gameoptions::Update() {
    using engine::Input;
    using engine::KeyCode;
    // The four checks are independent, so keys pressed in the same frame are each handled, in this
    // order.
    if (Input::GetKeyDown(KeyCode::UpArrow)) StepViewMode(-1);
    if (Input::GetKeyDown(KeyCode::DownArrow)) StepViewMode(+1);
    if (Input::GetKeyDown(KeyCode::Escape)) mainmenu::ActivateMainMenu();
    if (Input::GetKeyDown(KeyCode::Return)) mainmenu::ProceedToPlay();
}

void gameoptions::OnGui() {
    engine::Gui::Label(MR::SR(0.0f, 0.01f, 1.0f, 0.07f), s_Title, &OurStyles::LABELCJ(TitleFontSize));
    // Drawing and click test are one call; only this route plays the accept sound here, Return
    // does not.
    if (engine::Gui::Button(MR::mr8(-1), s_Play, &OurStyles::Button4x1_LRG())) {
        AUDIO::PlayAccept();
        mainmenu::ProceedToPlay();
    }
}
