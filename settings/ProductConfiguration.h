#pragma once

#include "settings/ZunnGameMode.h"
#include "settings/ZunnViewMode.h"

#include <string>

// Build-wide product switches, the ranges of the two modes and their display names and descriptions.
// The switches are fixed for a build (all off as shipped); tests turn them on.
class ProductConfiguration {
public:
    static bool EnableSkarvers;         // the campaign can be chosen
    static bool EnableSalvage;          // the main menu alternates its arcade summary with the salvage total
    static bool EnableMovieTakingMode;  // a clean screen for recording

    static constexpr ZunnViewMode ZunnViewMode_FIRST = ZunnViewMode::BASIC;
    static constexpr ZunnViewMode ZunnViewMode_LAST  = ZunnViewMode::THIRD;
    static constexpr ZunnGameMode ZunnGameMode_FIRST = ZunnGameMode::ARCADE;
    static constexpr ZunnGameMode ZunnGameMode_LAST  = ZunnGameMode::SKARVERS;

    // These throw std::invalid_argument for a mode outside the first..last range.
    static std::string GetCurrentZunnViewModeName(ZunnViewMode viewMode = ZunnViewMode::INVALID);
    static std::string GetCurrentPlayModeShortDescription();
    static std::string PlayModeShortDescription(int selectFrom4);  // "Arcade Original" .. "Skarvers Mosh Pit"
    static std::string GetCurrentGameAndViewModeLongDescriptions();

    static bool ShowStoreButton() { return IsRunningOnIOS(); }
    static bool IsRunningOnIOS();

    static void ResetForTests();  // the shipped switches

    static constexpr const char* s_IOSPlatformName = "iOS";
};
