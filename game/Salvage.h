#pragma once

#include <string>

class CounterSet;

// The salvage total ("rock dust"): a persisted integer that every finished game raises by a weighted
// count of what it destroyed. Shown in thousands with one decimal.
class Salvage {
public:
    static constexpr const char* s_Salvage = "Salvage";
    static constexpr double DisplayConversionRatio = 1000.0;

    static int  ConvertCSToDust(const CounterSet& cs);
    // The first read by a player without the key converts the destruction recorded so far, once.
    static int  Dust();
    static void SetDust(int dust);
    static void AddCounterSet(const CounterSet& cs);
    static float       RockDustDisplayable();
    static std::string RockDustFormattedForDisplay();  // 12345 shows as "12.3"

    // The telemetry text of the one-time conversion.
    static std::string LegacyUpgradeEventText(const CounterSet& cs, int dust_amount);
};
