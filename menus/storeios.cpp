/*
 * Shows a store page with a heading, a notice and a BACK button. The Escape key in Update and the
 * button in OnGui both leave through LeaveThisScene, so the two ways out reach the same screen;
 * only the button plays the accept sound.
 */
#include "menus/storeios.h"

#include "audio/AUDIO.h"
#include "menus/mainmenu.h"
#include "presentation/BackgroundOriginal.h"
#include "presentation/MR.h"
#include "presentation/OurStyles.h"

#include "engine/core/Object.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"

StoreScreenReturn& StoreScreenReturn::Get() { return engine::Context::Current().Get<StoreScreenReturn>(); }


namespace {

constexpr float kHeadingLeft   = 0.05f;  // of the screen width
constexpr float kHeadingWidth  = 0.9f;
constexpr float kHeadingTaller = 1.1f;

}  // namespace

void storeios::LeaveThisScene() {
    // options::DoStore sets this true before it loads the scene.
    if (returnToOptions) mainmenu::ActivateOptions();
    else mainmenu::ActivateMainMenu();
}

void storeios::Start() { GetObject()->AddComponent<BackgroundOriginal>(); }

void storeios::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) LeaveThisScene();
}

void storeios::OnGui() {
    using engine::Gui;
    const float sw = MR::ScreenWidth();
    const engine::Rect row0 = MR::mr8(0);
    // Centred: on a screen 1000 wide it runs from 50 to 950, and it is a tenth taller than the
    // row.
    const engine::Rect heading{kHeadingLeft * sw, row0.y, kHeadingWidth * sw, row0.height * kHeadingTaller};
    Gui::Label(heading, "SKARVERS STORE", &OurStyles::LABELCJ(HeadingFontSize));
    Gui::Label(MR::SR(0.2f, 0.51f, 0.6f, 0.08f), s_Notice, &OurStyles::CENTERWRAP(NoticeFontSize));
    if (Gui::Button(MR::mr8(-1), "BACK", &OurStyles::Button4x1_LRG())) {
        AUDIO::PlayAccept();
        LeaveThisScene();
    }
}
