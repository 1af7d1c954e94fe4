#pragma once

#include "input/BindingTable.h"

#include "engine/core/Component.h"

#include <string>

// The run's bindings: the stored choices over the defaults, and any set for this run alone (the
// command line's --bind). The one place where a device's key becomes an action: the flying readers
// ask Held / WentDown, never a key, so what they command (and what a replay records) is the same
// whatever keys the player chose.
//
// The menus' keyboard keys stay Return and Escape everywhere; keys chosen for accept and back are
// also made to act as those two outside play (an engine key alias), so every screen follows them.
class Bindings : public engine::Component {
public:
    using Action = BindingTable::Action;
    using Device = BindingTable::Device;

    static constexpr const char* s_ObjectName = "Bindings";
    static constexpr const char* s_KeyPrefix  = "Bindings_";  // + action name + "_Keys" / "_Pad"

    static Bindings& Instance();
    static std::string StoreKey(Action action, Device device);

    const BindingTable& Table() const { return table_; }

    // Held in this frame by any of its keys or pad buttons.
    bool Held(Action action) const;
    bool WentDown(Action action) const;  // one of its keys went down this frame
    bool HeldOn(Action action, Device device) const;
    bool WentDownOn(Action action, Device device) const;

    // The player's choice from the controls screen: stored at once (the swapped action too). The
    // text tells what happened, for the screen to show ("ESC IS NOW ..."); empty for a plain change.
    std::string Choose(Action action, engine::KeyCode key);
    // For this run only (the command line); nothing is stored.
    void        Override(Action action, engine::KeyCode key);
    // Every action back to the defaults, the stored choices removed.
    void        ResetToDefaults();
    bool        AllDefault() const;

    // The key a scripted presser should use for the action a default key stands for: Return becomes
    // the first key chosen for accept, and so on. Keys of no action come back unchanged.
    engine::KeyCode Translate(engine::KeyCode defaultKey) const;

    void OnCreate() override;
    void Update() override;

private:
    void Load();
    void Store(Action action, Device device) const;
    void UpdateAliases() const;

    bool         television_ = false;
    BindingTable table_;
};
