#pragma once

#include "engine/context/Context.h"
#include "settings/ZunnGameMode.h"
#include "settings/ZunnViewMode.h"

#include <string>

// On in a development build configured with the campaign switched on.
#ifdef SKARVERS_ENABLE_CAMPAIGN
inline constexpr bool kCampaignBuiltOn = true;
#else
inline constexpr bool kCampaignBuiltOn = false;
#endif

// The product's switches for this run (a slot of the current context); the options may turn them.
struct ProductSwitches {
    static ProductSwitches& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<ProductSwitches, Member>;

    bool EnableSkarvers        = kCampaignBuiltOn;  // the campaign can be chosen
    bool EnableSalvage         = false;  // the main menu alternates its arcade summary with the salvage total
    bool EnableMovieTakingMode = false;  // a clean screen for recording
};

// Build-wide product switches, the ranges of the two modes and their display names and descriptions.
// The switches are fixed for a build (all off as shipped); tests turn them on.
class ProductConfiguration {
public:
    static constexpr ProductSwitches::Field<&ProductSwitches::EnableSkarvers>        EnableSkarvers{};
    static constexpr ProductSwitches::Field<&ProductSwitches::EnableSalvage>         EnableSalvage{};
    static constexpr ProductSwitches::Field<&ProductSwitches::EnableMovieTakingMode> EnableMovieTakingMode{};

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


    static constexpr const char* s_IOSPlatformName = "iOS";
};
