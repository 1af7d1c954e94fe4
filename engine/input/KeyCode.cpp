/*
 * Converts between key codes and their names through a table indexed by the enumerator's value,
 * and maps button numbers onto their blocks of key codes.
 */
#include "engine/input/KeyCode.h"

namespace engine {

namespace {

constexpr const char* keyCodeNames[] = {
#define ENGINE_KEY_CODE_NAME(name) #name,
    ENGINE_KEY_CODES(ENGINE_KEY_CODE_NAME)
#undef ENGINE_KEY_CODE_NAME
};
static_assert(sizeof(keyCodeNames) / sizeof(keyCodeNames[0]) == keyCodeCount);
// Offset adds a button number to the block's first code, which works only while the block's ends
// lie exactly this far apart.
static_assert(int(KeyCode::Mouse2) - int(KeyCode::Mouse0) + 1 == mouseButtonCount);
static_assert(int(KeyCode::JoystickButton19) - int(KeyCode::JoystickButton0) + 1 == padButtonCount);

KeyCode Offset(KeyCode first, int offset, int count) {
    if (offset < 0 || offset >= count) return KeyCode::None;
    return static_cast<KeyCode>(static_cast<int>(first) + offset);
}

}  // namespace

KeyCode KeyCodeFromName(const std::string& name) {
    for (std::size_t i = 0; i < keyCodeCount; ++i) {
        if (name == keyCodeNames[i]) return static_cast<KeyCode>(i);
    }
    return KeyCode::None;
}

const char* KeyCodeName(KeyCode code) {
    const auto index = static_cast<std::size_t>(code);
    // A negative value would wrap to a huge index here, so one comparison covers both ends.
    return index < keyCodeCount ? keyCodeNames[index] : keyCodeNames[0];
}

KeyCode MouseButtonKey(int button) { return Offset(KeyCode::Mouse0, button, mouseButtonCount); }

KeyCode PadButtonKey(int button) { return Offset(KeyCode::JoystickButton0, button, padButtonCount); }

}  // namespace engine
