/*
 * Checks the mapping between key codes, their names and the numbered mouse and pad buttons. The
 * lookups report failure by giving KeyCode::None or the text "None" instead of an error, so the
 * tests probe the edges of the valid input as well as the inside.
 */
#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(KeyCode, EveryCodeRoundTripsThroughItsName) {
    // Starts at 1 and so skips the value 0. Two codes that shared a name would fail here, because
    // a name leads back to a single code.
    for (std::size_t i = 1; i < keyCodeCount; ++i) {
        const auto code = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(code)), code) << KeyCodeName(code);
    }
}

TEST(KeyCode, NamesAreSpelledAsTheEnumerators) {
    const struct {
        const char* name;
        KeyCode     code;
    } cases[] = {
        {"None", KeyCode::None},           {"Return", KeyCode::Return},
        {"Escape", KeyCode::Escape},       {"Space", KeyCode::Space},
        {"Tab", KeyCode::Tab},             {"UpArrow", KeyCode::UpArrow},
        {"LeftControl", KeyCode::LeftControl}, {"A", KeyCode::A},
        {"X", KeyCode::X},                 {"Z", KeyCode::Z},
        {"Alpha0", KeyCode::Alpha0},
        {"Alpha9", KeyCode::Alpha9},       {"F1", KeyCode::F1},
        {"F12", KeyCode::F12},             {"Semicolon", KeyCode::Semicolon},
        {"BackQuote", KeyCode::BackQuote}, {"PageDown", KeyCode::PageDown},
        {"Mouse0", KeyCode::Mouse0},       {"Mouse2", KeyCode::Mouse2},
        {"JoystickButton0", KeyCode::JoystickButton0}, {"JoystickButton19", KeyCode::JoystickButton19},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(KeyCodeName(c.code), c.name);
        EXPECT_EQ(KeyCodeFromName(c.name), c.code) << c.name;
    }
}

// Matching is exact: case and surrounding spaces count. The numbers just past the last button, 20
// for the pad and 3 for the mouse, are not names either.
TEST(KeyCode, UnknownNamesGiveNone) {
    for (const char* name : {"", "Foo", "return", "SPACE", " A", "A ", "Count", "JoystickButton20", "Mouse3"}) {
        EXPECT_EQ(KeyCodeFromName(name), KeyCode::None) << "'" << name << "'";
    }
    EXPECT_STREQ(KeyCodeName(KeyCode::Count), "None");
    EXPECT_STREQ(KeyCodeName(static_cast<KeyCode>(60000)), "None");
}

TEST(KeyCode, MouseAndPadButtonsMapByNumberWithinTheirRange) {
    EXPECT_EQ(MouseButtonKey(0), KeyCode::Mouse0);
    EXPECT_EQ(MouseButtonKey(2), KeyCode::Mouse2);
    EXPECT_EQ(PadButtonKey(0), KeyCode::JoystickButton0);
    EXPECT_EQ(PadButtonKey(19), KeyCode::JoystickButton19);
    for (int outside : {-1, 3}) EXPECT_EQ(MouseButtonKey(outside), KeyCode::None);
    for (int outside : {-1, 20}) EXPECT_EQ(PadButtonKey(outside), KeyCode::None);
}

}  // namespace
}  // namespace engine
