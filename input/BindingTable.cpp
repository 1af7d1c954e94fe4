/*
 * Maps each action to one list of keyboard keys and one of pad buttons, and turns those lists into
 * text and back. The action list drives the rest: it supplies names, labels and groups, and its
 * order is the index into both key arrays. A table starts from the defaults, then single lists are
 * replaced outright, or one key is bound with a swap that keeps it unique within its group. The
 * text functions touch no table; they serve the command line, the stored form and the screen.
 */
#include "input/BindingTable.h"

#include "engine/input/PadButton.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <sstream>

using engine::KeyCode;
using engine::PadButton;
using engine::PadButtonKey;

namespace {

// Written in place of an empty list, so that a deliberate "no key" can be told from text that
// holds nothing.
constexpr const char* kNoKey = "-";

}  // namespace

const std::array<BindingTable::ActionInfo, BindingTable::actionCount>& BindingTable::Actions() {
    // The rows must stand in the order of the enum, because Info finds a row by the action's
    // number and not by searching. A new action needs its row at the same position, or every later
    // lookup returns a neighbour's name and group.
    static const std::array<ActionInfo, actionCount> actions{{
        {Action::TurnLeft, "turn-left", "TURN LEFT", Group::Flying, true},
        {Action::TurnRight, "turn-right", "TURN RIGHT", Group::Flying, true},
        {Action::Thrust, "thrust", "THRUST", Group::Flying, true},
        {Action::Fire, "fire", "FIRE", Group::Flying, true},
        {Action::Phase, "phase", "PHASE OUT", Group::Flying, true},
        {Action::Pause, "pause", "PAUSE", Group::Flying, false},
        {Action::Accept, "accept", "MENU ACCEPT", Group::Menus, false},
        {Action::Back, "back", "BACK", Group::Menus, false},
    }};
    return actions;
}

const BindingTable::ActionInfo& BindingTable::Info(Action action) {
    // Count is the number of actions, not an action; as an index it would lie one past the end.
    assert(action != Action::Count);
    return Actions()[static_cast<std::size_t>(Index(action))];
}

// Keys may repeat across the two groups but not within one: Escape is both pause and back, and a
// television's pad B is both thrust and back. Lists not set here stay empty, as the pad's pause,
// accept and back do without a television.
BindingTable BindingTable::Defaults(bool television) {
    BindingTable t;
    auto pad = [](PadButton b) { return PadButtonKey(b); };
    t.Set(Action::TurnLeft, Device::Keyboard, {KeyCode::LeftArrow});
    t.Set(Action::TurnRight, Device::Keyboard, {KeyCode::RightArrow});
    t.Set(Action::Fire, Device::Keyboard, {KeyCode::LeftControl, KeyCode::RightControl});
    // A television's keyboard keys follow its pad's axes: Space is button 4, a phase button there.
    if (television) {
        t.Set(Action::Thrust, Device::Keyboard, {KeyCode::UpArrow});
        t.Set(Action::Phase, Device::Keyboard, {KeyCode::Space});
    } else {
        t.Set(Action::Thrust, Device::Keyboard, {KeyCode::UpArrow, KeyCode::Space});
        t.Set(Action::Phase, Device::Keyboard, {KeyCode::Tab});
    }
    t.Set(Action::Pause, Device::Keyboard, {KeyCode::Escape});
    t.Set(Action::Accept, Device::Keyboard, {KeyCode::Return});
    t.Set(Action::Back, Device::Keyboard, {KeyCode::Escape});
    t.Set(Action::TurnLeft, Device::Pad, {pad(PadButton::DPadLeft)});
    t.Set(Action::TurnRight, Device::Pad, {pad(PadButton::DPadRight)});
    if (television) {
        t.Set(Action::Thrust, Device::Pad, {pad(PadButton::DPadUp), pad(PadButton::B)});
        t.Set(Action::Fire, Device::Pad, {pad(PadButton::A)});
        t.Set(Action::Phase, Device::Pad, {pad(PadButton::X), pad(PadButton::Y)});
        t.Set(Action::Pause, Device::Pad, {pad(PadButton::Start), pad(PadButton::Back)});
        t.Set(Action::Accept, Device::Pad, {pad(PadButton::A)});
        t.Set(Action::Back, Device::Pad, {pad(PadButton::B), pad(PadButton::Back)});
    } else {
        t.Set(Action::Thrust, Device::Pad, {pad(PadButton::DPadUp), pad(PadButton::Y)});
        t.Set(Action::Fire, Device::Pad, {pad(PadButton::A), pad(PadButton::B), pad(PadButton::X)});
    }
    return t;
}

// The reference points into the table, so a later Set or Bind of the same action and device
// changes what it shows. Copy the list if the old keys are still needed.
const BindingTable::Keys& BindingTable::Get(Action action, Device device) const {
    return device == Device::Pad ? pad_[static_cast<std::size_t>(Index(action))]
                                 : keys_[static_cast<std::size_t>(Index(action))];
}

// Replaces the whole list and checks nothing against other actions; only Bind looks for a key that
// is already taken.
void BindingTable::Set(Action action, Device device, Keys keys) {
    auto& slot = device == Device::Pad ? pad_[static_cast<std::size_t>(Index(action))]
                                       : keys_[static_cast<std::size_t>(Index(action))];
    slot = std::move(keys);
}

// The comparison includes order: Space before UpArrow for thrust is not the default, though the
// keys are the same.
bool BindingTable::IsDefault(Action action, Device device, bool television) const {
    return Get(action, device) == Defaults(television).Get(action, device);
}

// Example without a television: binding Escape to thrust finds it on pause. Pause loses Escape and
// takes UpArrow and Space, thrust is left with Escape alone, and pause is returned. Back keeps its
// Escape, being in the other group. The other device's lists are untouched.
std::optional<BindingTable::Action> BindingTable::Bind(Action action, KeyCode key) {
    const Device device   = DeviceOf(key);
    const Keys   previous = Get(action, device);
    std::optional<Action> swapped;
    for (const ActionInfo& other : Actions()) {
        if (other.action == action || other.group != Info(action).group) continue;
        Keys keys = Get(other.action, device);
        const auto found = std::find(keys.begin(), keys.end(), key);
        if (found == keys.end()) continue;
        keys.erase(found);
        // If this action had no keys, nothing is added, and the other action can end up with an
        // empty list.
        for (KeyCode k : previous)
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
        Set(other.action, device, keys);
        swapped = other.action;
        break;  // a key serves one action of a group, so no other holds it
    }
    // The new key replaces all earlier ones: binding W to thrust drops both UpArrow and Space.
    // This also holds when the key was already one of them.
    Set(action, device, {key});
    return swapped;
}

BindingTable::Device BindingTable::DeviceOf(KeyCode key) {
    // The pad buttons are one unbroken run of key codes, first included and first + padButtonCount
    // excluded. KeyLabel's subtraction relies on the same layout.
    const int first = static_cast<int>(KeyCode::JoystickButton0);
    const int k     = static_cast<int>(key);
    return k >= first && k < first + engine::padButtonCount ? Device::Pad : Device::Keyboard;
}

// Matches the command-line name exactly, case included; out is written only on success.
bool BindingTable::ParseAction(const std::string& name, Action& out) {
    for (const ActionInfo& info : Actions()) {
        if (name != info.name) continue;
        out = info.action;
        return true;
    }
    return false;
}

// The general key names are tried first, so a pad name counts only when no key has that name.
KeyCode BindingTable::ParseKey(const std::string& name) {
    const KeyCode key = engine::KeyCodeFromName(name);
    return key != KeyCode::None ? key : engine::PadButtonKeyFromName(name);
}

std::string BindingTable::ActionNames() {
    std::string names;
    for (const ActionInfo& info : Actions()) names += std::string(names.empty() ? "" : ", ") + info.name;
    return names;
}

std::string BindingTable::ToText(const Keys& keys) {
    if (keys.empty()) return kNoKey;
    std::string text;
    for (KeyCode k : keys) text += std::string(text.empty() ? "" : " ") + engine::KeyCodeName(k);
    return text;
}

// One unknown word rejects the whole text, and out then keeps its old value. "-" alone gives an
// empty list and true, text without any word gives false, and a "-" among key names is ignored.
bool BindingTable::FromText(const std::string& text, Keys& out) {
    Keys               keys;
    std::istringstream words(text);
    std::string        word;
    bool               none = false;
    while (words >> word) {
        if (word == kNoKey) {
            none = true;
            continue;
        }
        const KeyCode key = engine::KeyCodeFromName(word);
        if (key == KeyCode::None) return false;
        keys.push_back(key);
    }
    if (keys.empty() && !none) return false;
    out = std::move(keys);
    return true;
}

// The fixed labels win; other keys get theirs from the engine's name with its prefix cut or
// replaced. Alpha1 becomes "1", Keypad5 becomes "NUM 5" and PadA becomes "PAD A".
std::string BindingTable::KeyLabel(KeyCode key) {
    struct Named {
        KeyCode     key;
        const char* label;
    };
    static const Named named[] = {
        {KeyCode::LeftArrow, "LEFT"},         {KeyCode::RightArrow, "RIGHT"},     {KeyCode::UpArrow, "UP"},
        {KeyCode::DownArrow, "DOWN"},         {KeyCode::LeftControl, "L-CTRL"},   {KeyCode::RightControl, "R-CTRL"},
        {KeyCode::LeftShift, "L-SHIFT"},      {KeyCode::RightShift, "R-SHIFT"},   {KeyCode::LeftAlt, "L-ALT"},
        {KeyCode::RightAlt, "R-ALT"},         {KeyCode::Return, "ENTER"},         {KeyCode::Escape, "ESC"},
        {KeyCode::Backspace, "BKSP"},         {KeyCode::PageUp, "PG UP"},         {KeyCode::PageDown, "PG DN"},
        {KeyCode::CapsLock, "CAPS"},          {KeyCode::Semicolon, ";"},          {KeyCode::Quote, "'"},
        {KeyCode::BackQuote, "`"},            {KeyCode::Comma, ","},              {KeyCode::Period, "."},
        {KeyCode::Slash, "/"},                {KeyCode::Backslash, "\\"},         {KeyCode::Minus, "-"},
        {KeyCode::Equals, "="},               {KeyCode::LeftBracket, "["},        {KeyCode::RightBracket, "]"},
        {KeyCode::KeypadEnter, "NUM ENTER"},
    };
    for (const Named& n : named)
        if (n.key == key) return n.label;
    std::string name = engine::KeyCodeName(key);
    if (DeviceOf(key) == Device::Pad) {
        const int button = static_cast<int>(key) - static_cast<int>(KeyCode::JoystickButton0);
        // Drops the three letters of "Pad" at the front of the button's name.
        name = "PAD " + engine::PadButtonName(static_cast<PadButton>(button)).substr(3);
    } else if (name.rfind("Alpha", 0) == 0) {
        name = name.substr(5);
    } else if (name.rfind("Keypad", 0) == 0) {
        name = "NUM " + name.substr(6);
    }
    // The character is taken as unsigned because toupper is undefined for negative values other
    // than EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}
