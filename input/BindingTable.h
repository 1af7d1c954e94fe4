#pragma once

#include "engine/input/KeyCode.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The player's choice of keys and pad buttons for each action. One table answers "which keys does
// this action take"; the readers of play and of the menus ask it, never the keys themselves, so a
// rebinding reaches every reader at once. Keys and pad buttons are held apart: rebinding a key leaves
// the action's pad buttons alone, and the other way round.
//
// Actions come in two groups that are never asked at the same time: flying (turns, thrust, fire,
// phase, pause) and the menus (accept, back). A key may serve once per group, so taking a key that
// another action of the group holds hands that action the keys this one had (a swap).
class BindingTable {
public:
    enum class Action { TurnLeft, TurnRight, Thrust, Fire, Phase, Pause, Accept, Back, Count };
    enum class Device { Keyboard, Pad };
    enum class Group { Flying, Menus };

    static constexpr int actionCount = static_cast<int>(Action::Count);

    struct ActionInfo {
        Action      action;
        const char* name;   // on the command line ("--bind thrust=W") and in the store's keys
        const char* label;  // on the controls screen
        Group       group;
        bool        padRebindable;  // the pad's pause, accept and back keep the device's own rules
    };
    static const std::array<ActionInfo, actionCount>& Actions();
    static const ActionInfo& Info(Action action);

    using Keys = std::vector<engine::KeyCode>;

    // The defaults are the keys the game has always used; a television's pad has its own buttons.
    static BindingTable Defaults(bool television);

    const Keys& Get(Action action, Device device) const;
    void        Set(Action action, Device device, Keys keys);
    bool        IsDefault(Action action, Device device, bool television) const;

    // Gives `action` the one key `key` (its device follows from the key). When another action of the
    // same group held the key, that action loses it and takes this action's previous keys instead;
    // the action that changed so is returned.
    std::optional<Action> Bind(Action action, engine::KeyCode key);

    // A pad button (JoystickButton0..19) or anything else.
    static Device DeviceOf(engine::KeyCode key);

    // Parsing, for the command line: the action's name, and a key by its scripted-input name
    // ("W", "Space", "PadX"). False / KeyCode::None for anything else.
    static bool            ParseAction(const std::string& name, Action& out);
    static engine::KeyCode ParseKey(const std::string& name);
    static std::string     ActionNames();  // "turn-left, turn-right, ..." for the help text

    // The stored text of a key list: key names separated by spaces; "-" for no key at all.
    static std::string ToText(const Keys& keys);
    static bool        FromText(const std::string& text, Keys& out);

    // A short upper-case name for a key on screen: "SPACE", "LEFT CTRL", "W", "PAD A".
    static std::string KeyLabel(engine::KeyCode key);

private:
    static int Index(Action action) { return static_cast<int>(action); }
    std::array<Keys, actionCount> keys_{};
    std::array<Keys, actionCount> pad_{};
};
