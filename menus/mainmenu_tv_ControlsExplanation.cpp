#include "menus/mainmenu_tv_ControlsExplanation.h"

#include "game/STATE.h"
#include "game/SceneHelper.h"
#include "settings/SETTINGS.h"
#include "varpod/VPM.h"

#include "engine/scene/SceneManager.h"

void mainmenu_tv_ControlsExplanation::CoActivateDuringPauseMenu() {
    if (engine::SceneManager::IsRegistered(s_SceneName)) SceneHelper::LoadScene(s_SceneName, true);
}

void mainmenu_tv_ControlsExplanation::Dismiss() {
    if (engine::SceneManager::GetSceneByName(s_SceneName).IsValid()) SceneHelper::UnloadScene(s_SceneName);
}

int mainmenu_tv_ControlsExplanation::SchemeShown() {
    const std::shared_ptr<Varpod> directional = VPM::Settings::EnableDPADDirectional();
    const bool basic = !SETTINGS::IsThirdPersonCameraMode();
    return basic && directional && directional->bValue() ? DirectionalScheme : RelativeScheme;
}

void mainmenu_tv_ControlsExplanation::Update() {
    if (STATE::IsRunning()) Dismiss();
    if (const std::shared_ptr<Varpod> shown = VPM::Settings::CurrentlyDisplayedControlScheme())
        shown->SetiValueIfDifferent(SchemeShown());
}
