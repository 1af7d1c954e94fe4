/*
 * Registers the controls scene and fills the input callbacks in GameEvents. The callbacks look up
 * the bindings when they are called, so a changed key shows in the next answer.
 */
#include "input/RegisterInput.h"

#include "engine/scene/SceneManager.h"
#include "game/GameEvents.h"
#include "input/Bindings.h"
#include "input/MyInput.h"
#include "settings/configure.h"
#include "input/controls.h"

void RegisterInputScenes() { engine::SceneManager::Register(controls::s_SceneName, controls::BuildScene); }

namespace {

// The first key chosen for the action, as the pause hint names keys.
std::string FirstKeyName(BindingTable::Action action) {
    const BindingTable::Keys& keys = Bindings::Instance().Table().Get(action, Bindings::Device::Keyboard);
    // An action with no keyboard key shows as a dash; front must not be called on an empty list.
    return keys.empty() ? std::string("-") : BindingTable::KeyLabel(keys.front());
}

}  // namespace

void RegisterInputHooks() {
    GameEvents::PauseKeyName = [] { return FirstKeyName(BindingTable::Action::Pause); };
    GameEvents::PhaseKeyName = [] { return FirstKeyName(BindingTable::Action::Phase); };
    GameEvents::TelevisionPhazePressed = [] {
        // Button 3 unless the player chose other buttons for phasing.
        const Bindings& bindings = Bindings::Instance();
        if (!bindings.Table().IsDefault(BindingTable::Action::Phase, Bindings::Device::Pad, configure::Instance().TV))
            return bindings.WentDownOn(BindingTable::Action::Phase, Bindings::Device::Pad);
        // True only in the frame the button goes down. Button3 needs the TV flag, so without it
        // this path gives false.
        const MyInput& input = MyInput::Instance();
        return input.Button3() && !input.PrevButton3;
    };
}
