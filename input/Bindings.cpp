/*
 * Keeps the run's live key table in step with the preferences and answers whether an action is
 * held or was just pressed. On creation the defaults are laid down and stored lists replace them
 * one by one. A choice by the player changes the table and then the store, while an override
 * changes the table alone. Each update hands the engine the aliases that let chosen menu keys act
 * as Return and Escape.
 */
#include "input/Bindings.h"

#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "game/STATE.h"
#include "settings/PersistentSingleton.h"
#include "settings/configure.h"

#include <algorithm>
#include <utility>
#include <vector>

using engine::KeyCode;

namespace {

constexpr Bindings::Device kDevices[] = {Bindings::Device::Keyboard, Bindings::Device::Pad};

}  // namespace

Bindings& Bindings::Instance() { return PersistentSingleton<Bindings>::Get(s_ObjectName); }

// The action's name is part of the key, for example "Bindings_thrust_Pad", so renaming an action
// orphans what players have stored.
std::string Bindings::StoreKey(Action action, Device device) {
    return std::string(s_KeyPrefix) + BindingTable::Info(action).name + (device == Device::Pad ? "_Pad" : "_Keys");
}

void Bindings::OnCreate() {
    // Must come before Load, which picks the defaults by this flag.
    television_ = configure::Instance().TV;
    Load();
}

// A stored list that does not read back (an older or damaged entry) leaves the default.
void Bindings::Load() {
    table_ = BindingTable::Defaults(television_);
    for (const BindingTable::ActionInfo& info : BindingTable::Actions()) {
        for (Device device : kDevices) {
            const std::string key = StoreKey(info.action, device);
            BindingTable::Keys keys;
            if (engine::Prefs::HasKey(key) && BindingTable::FromText(engine::Prefs::GetString(key), keys))
                table_.Set(info.action, device, keys);
        }
    }
}

// Only departures from the defaults are kept. Choosing the default key again deletes the entry,
// and Load reads a missing entry as the default.
void Bindings::Store(Action action, Device device) const {
    const std::string key = StoreKey(action, device);
    if (table_.IsDefault(action, device, television_)) engine::Prefs::DeleteKey(key);
    else engine::Prefs::SetString(key, BindingTable::ToText(table_.Get(action, device)));
}

// An action with an empty list is never held.
bool Bindings::HeldOn(Action action, Device device) const {
    const BindingTable::Keys& keys = table_.Get(action, device);
    return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return engine::Input::GetKey(k); });
}

// Each key counts by itself: with UpArrow already held for thrust, pressing Space reports a new
// press.
bool Bindings::WentDownOn(Action action, Device device) const {
    const BindingTable::Keys& keys = table_.Get(action, device);
    return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return engine::Input::GetKeyDown(k); });
}

bool Bindings::Held(Action action) const { return HeldOn(action, Device::Keyboard) || HeldOn(action, Device::Pad); }

bool Bindings::WentDown(Action action) const {
    return WentDownOn(action, Device::Keyboard) || WentDownOn(action, Device::Pad);
}

// Both changed lists are stored, or the next start would load the key under two actions. Example
// with the defaults and no television: Escape for thrust returns "ESC WAS PAUSE: PAUSE IS NOW UP".
// Only the first of the keys handed over is named, though pause also got Space.
std::string Bindings::Choose(Action action, KeyCode key) {
    const Device                device  = BindingTable::DeviceOf(key);
    const std::optional<Action> swapped = table_.Bind(action, key);
    Store(action, device);
    if (!swapped) return {};
    Store(*swapped, device);
    const BindingTable::Keys& now = table_.Get(*swapped, device);
    return BindingTable::KeyLabel(key) + " WAS " + BindingTable::Info(*swapped).label + ": " +
           BindingTable::Info(*swapped).label + " IS NOW " +
           (now.empty() ? std::string("UNSET") : BindingTable::KeyLabel(now.front()));
}

void Bindings::Override(Action action, KeyCode key) { table_.Bind(action, key); }

// Rebuilding the table also drops keys set by Override, which were never stored.
void Bindings::ResetToDefaults() {
    for (const BindingTable::ActionInfo& info : BindingTable::Actions())
        for (Device device : kDevices) engine::Prefs::DeleteKey(StoreKey(info.action, device));
    table_ = BindingTable::Defaults(television_);
}

// Looks at the live table and not the store, so an override counts as a change.
bool Bindings::AllDefault() const {
    for (const BindingTable::ActionInfo& info : BindingTable::Actions())
        for (Device device : kDevices)
            if (!table_.IsDefault(info.action, device, television_)) return false;
    return true;
}

KeyCode Bindings::Translate(KeyCode defaultKey) const {
    const BindingTable defaults = BindingTable::Defaults(television_);
    const Device       device   = BindingTable::DeviceOf(defaultKey);
    // The menus first: the scripted presser walks menus with Return and the pad's A.
    for (Action action : {Action::Accept, Action::Back}) {
        // Only accept and back are looked up, so LeftArrow comes back as given even when turning
        // has been rebound. If the action now has no key, the default key is returned too.
        const BindingTable::Keys& was = defaults.Get(action, device);
        const BindingTable::Keys& now = table_.Get(action, device);
        if (std::find(was.begin(), was.end(), defaultKey) != was.end() && !now.empty()) return now.front();
    }
    return defaultKey;
}

// Outside running play, keys chosen for accept and back act as Return and Escape.
void Bindings::UpdateAliases() const {
    std::vector<std::pair<KeyCode, KeyCode>> aliases;
    // A key may serve both groups, say W for thrust and for accept. An alias in flight would make
    // each thrust a Return as well, so the list stays empty then. In menus that W gives the pair
    // W, Return. Return and Escape themselves are left out and keep their fixed meaning.
    const bool flying = STATE::IsInActualGame && STATE::IsRunning();
    if (!flying) {
        const std::pair<Action, KeyCode> menus[] = {{Action::Accept, KeyCode::Return}, {Action::Back, KeyCode::Escape}};
        for (const auto& [action, fixed] : menus)
            for (KeyCode k : table_.Get(action, Device::Keyboard))
                if (k != KeyCode::Return && k != KeyCode::Escape) aliases.emplace_back(k, fixed);
    }
    engine::Input::SetKeyAliases(std::move(aliases));
}

// Runs every frame because play can start or stop at any time, and because Choose and Override do
// not refresh the aliases themselves.
void Bindings::Update() { UpdateAliases(); }
