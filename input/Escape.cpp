/*
 * Draws the back arrow and polls the leave keys, and sends both through Leave. The time scale goes
 * back to 1 on creation and again on the way out, before the next scene loads, so a pause does not
 * carry over into it.
 */
#include "input/Escape.h"

#include "presentation/CTRLR.h"
#include "settings/configure.h"
#include "presentation/LAZY.h"
#include "game/SceneHelper.h"
#include "presentation/MR.h"
#include "presentation/MyGUIDepths.h"
#include "presentation/OurStyles.h"

#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace {

bool Paused() { return engine::Time::TimeScale() == 0.0f; }

}  // namespace

void Escape::GuiDrawButton(const std::function<void()>& action) {
    const float side = ButtonSideOfAxis * MR::MINAXIS();
    const engine::Rect r{ButtonInset * MR::ScreenWidth(), ButtonInset * MR::ScreenHeight(), side, side};
    // The depth is GUI state shared with the caller, so it is saved here and put back before
    // returning.
    const int callerDepth = engine::Gui::depth();
    engine::Gui::SetDepth(MyGUIDepths::Escape);
    const bool pressed = engine::Gui::Button(r, LAZY::t2d_back_arrow(), &OurStyles::BUTTONBASE(FontSize));
    if (configure::Instance().TV) CTRLR::GuiControllerButton({r.center().x, r.yMax()}, CTRLR::B);
    engine::Gui::SetDepth(callerDepth);
    // Runs last, with the depth already restored, because the action may load another scene and
    // destroy the component behind it.
    if (pressed && action) action();
}

void Escape::DoEscape() {
    engine::Time::SetTimeScale(1.0f);
    SceneHelper::LoadMainMenu();
}

void Escape::Leave() const {
    if (!back) {
        DoEscape();
        return;
    }
    engine::Time::SetTimeScale(1.0f);
    const std::function<void()> leave = back;  // the load may destroy this component
    leave();
}

void Escape::OnCreate() { engine::Time::SetTimeScale(1.0f); }

void Escape::Update() {
    const bool pausedLeave =
        Paused() && (engine::Input::GetKeyDown(engine::KeyCode::Y) || engine::Input::GetKeyDown(engine::KeyCode::Q));
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) || pausedLeave) Leave();
}

void Escape::OnGui() {
    GuiDrawButton([this] { Leave(); });
}
