/*
 * Registers the controls scene's builder and installs the hook that reports a phase press.
 */
#include "input/RegisterInput.h"

#include "engine/scene/SceneManager.h"
#include "game/GameEvents.h"
#include "input/MyInput.h"
#include "input/controls.h"

void RegisterInputScenes() { engine::SceneManager::Register(controls::s_SceneName, controls::BuildScene); }

void RegisterInputHooks() {
    GameEvents::TelevisionPhazePressed = [] {
        // Down now but up before: holding gives no repeat.
        const MyInput& input = MyInput::Instance();
        return input.Button3() && !input.PrevButton3;
    };
}
