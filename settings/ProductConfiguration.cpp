/*
 * Turns the game and view modes into the names and descriptions shown to the player, and checks
 * the platform for the store button. The modes are read through SETTINGS on every call, so the
 * text follows a change at once. SETTINGS reads EnableSkarvers from this class in turn, so the two
 * depend on each other.
 */
#include "settings/ProductConfiguration.h"

#include "engine/platform/Platform.h"
#include "settings/SETTINGS.h"

#include <stdexcept>

ProductSwitches& ProductSwitches::Get() { return engine::Context::Current().Get<ProductSwitches>(); }

namespace {

constexpr const char* kNotImplemented      = "Not implemented.";
constexpr const char* kInvalidCombination  = "Invalid Game / View combination";

// By the select-from-4 index: bit 0 the third-person view, bit 1 the campaign.
constexpr const char* kShortDescriptions[4] = {"Arcade Original", "Arcade Mosh Pit", "Skarvers Original",
                                               "Skarvers Mosh Pit"};

void RequireValidGameMode() {
    const ZunnGameMode game = SETTINGS::zunnGameMode();
    if (game != ZunnGameMode::ARCADE && game != ZunnGameMode::SKARVERS) throw std::invalid_argument(kInvalidCombination);
}

}  // namespace

std::string ProductConfiguration::GetCurrentZunnViewModeName(ZunnViewMode viewMode) {
    // INVALID, the default argument, is swapped for the current view before the switch; MAXIMUM
    // has no name and throws.
    if (viewMode == ZunnViewMode::INVALID) viewMode = SETTINGS::zunnViewMode();
    switch (viewMode) {
        case ZunnViewMode::BASIC: return "BASIC MODE";
        case ZunnViewMode::THIRD: return "MOSH PIT";
        default: throw std::invalid_argument(kNotImplemented);
    }
}

std::string ProductConfiguration::GetCurrentPlayModeShortDescription() {
    RequireValidGameMode();
    // The two INVALIDs stand for the current modes: arcade in the third-person view gives index 1,
    // "Arcade Mosh Pit".
    return PlayModeShortDescription(SETTINGS::CombineModesToSelectFrom4(ZunnViewMode::INVALID, ZunnGameMode::INVALID));
}

std::string ProductConfiguration::PlayModeShortDescription(int selectFrom4) {
    // Guards the array access below, which has entries for 0 to 3 only.
    if (selectFrom4 < 0 || selectFrom4 > 3) throw std::invalid_argument(kInvalidCombination);
    return kShortDescriptions[selectFrom4];
}

std::string ProductConfiguration::GetCurrentGameAndViewModeLongDescriptions() {
    RequireValidGameMode();
    const bool third = SETTINGS::IsThirdPersonCameraMode();
    // The std::string must come first, since + can't join two plain literals.
    if (SETTINGS::IsZunnGameModeSkarvers())
        return std::string("Clear out an entire galaxy of enemies while protecting your bases! ") +
               (third ? "(in Mosh Pit view)" : "(in Basic view)");
    return third ? "Get down and dirty in the mosh pit of space debris! Scores count against a separate leaderboard."
                 : "This is normal Skarvers play and fully compatible with the original leaderboard.";
}

bool ProductConfiguration::IsRunningOnIOS() { return engine::Platform::Get().PlatformName() == s_IOSPlatformName; }

