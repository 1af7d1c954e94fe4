/*
 * Converts between pad buttons and their scripted names, both ways, through one table indexed by
 * button number.
 */
#include "engine/input/PadButton.h"

#include "engine/log/Log.h"

namespace engine {

namespace {

// Built from the list that makes the enumerators, so an index here equals the enumerator's value.
constexpr const char* padButtonNames[] = {
#define ENGINE_PAD_BUTTON_NAME(name) #name,
    ENGINE_PAD_BUTTONS(ENGINE_PAD_BUTTON_NAME)
#undef ENGINE_PAD_BUTTON_NAME
};
static_assert(sizeof(padButtonNames) / sizeof(padButtonNames[0]) == padButtonCount);

constexpr const char* namePrefix = "Pad";

}  // namespace

KeyCode PadButtonKeyFromName(const std::string& name) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // "PadStart" leaves "Start", index 5, hence JoystickButton5.
    if (name.rfind(namePrefix, 0) != 0) return KeyCode::None;
    const std::string rest = name.substr(std::char_traits<char>::length(namePrefix));
    for (int button = 0; button < padButtonCount; ++button) {
        if (rest == padButtonNames[button]) return PadButtonKey(button);
    }
    return KeyCode::None;
}

std::string PadButtonName(PadButton button) {
    const int index = static_cast<int>(button);
    ENGINE_ASSERT("input", index >= 0 && index < padButtonCount);
    if (index < 0 || index >= padButtonCount) return {};
    return std::string(namePrefix) + padButtonNames[index];
}

}  // namespace engine
