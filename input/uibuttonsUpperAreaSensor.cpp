#include "input/uibuttonsUpperAreaSensor.h"

#include "audio/AUDIO.h"
#include "engine/gui/Rect.h"
#include "engine/time/Time.h"
#include "game/STATE.h"
#include "input/Bindings.h"
#include "input/MyInput.h"
#include "settings/configure.h"
#include "presentation/MR.h"

UpperAreaLockout& UpperAreaLockout::Get() { return engine::Context::Current().Get<UpperAreaLockout>(); }


bool uibuttonsUpperAreaSensor::IsInPhazeBand(glm::vec2 p) {
    const float sw = MR::ScreenWidth();
    return p.y >= MR::Y() + upperFractionForPause * MR::H() && p.y < MR::Y() + upperFractionForPhaze * MR::H() &&
           p.x >= deadPhazeZoneAtEdge * sw && p.x <= (1.0f - deadPhazeZoneAtEdge) * sw;
}

void uibuttonsUpperAreaSensor::Update() {
    if (lockoutTimer > 0.0f) {
        // Game time: the lockout only runs down while playing.
        lockoutTimer -= engine::Time::DeltaTime();
        if (lockoutTimer > 0.0f) return;
    }
    mts = MicroTouch::GatherMicroTouches();
    const MyInput& in = MyInput::Instance();
    // On television a paused game belongs to the cursor overlay, whose back asks "QUIT APP?": there
    // only Start resumes, so Back (and the Escape key) reach the overlay instead of closing it.
    const bool overlaysBack = configure::Instance().TV && !STATE::IsRunning() && !in.ButtonStart();
    // The keyboard's key is the one chosen for pause; the pad keeps the device's escape.
    const bool pausePressed = Bindings::Instance().WentDownOn(BindingTable::Action::Pause, Bindings::Device::Keyboard) ||
                              in.ButtonEscapeDown();
    if (pausePressed && !overlaysBack) STATE::MasterSetRunning(!STATE::IsRunning());
    if (!STATE::IsRunning()) return;

    const bool         touchDevice = configure::Instance().hasTouch();
    const engine::Rect pauseArea{STATE::r_pause_area().x, STATE::r_pause_area().y, STATE::r_pause_area().width,
                                 STATE::r_pause_area().height};
    for (const MicroTouch& touch : mts) {
        const glm::vec2 p = touch.GuiPoint();
        if (touchDevice && touch.phase == engine::TouchPhase::Began && IsInPhazeBand(p)) STATE::CommandedPhaze = true;
        if (touch.phase == engine::TouchPhase::Ended && pauseArea.Contains(p)) {
            AUDIO::PlayAccept();
            STATE::MasterSetRunning(false);
        }
    }
}
