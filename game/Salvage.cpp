/*
 * Turns destruction counters into salvage and keeps the total in the preferences, with no copy in
 * memory. AddCounterSet weighs a game's counters, adds them to Dust and stores the sum; the
 * display methods format what Dust returns. Even a read can write, because Dust fills a missing
 * key from the all-time counters.
 */
#include "game/Salvage.h"

#include "game/GameEvents.h"

#include "engine/prefs/Prefs.h"
#include "game/CounterSet.h"
#include "game/STATE.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using engine::Prefs;

namespace {

constexpr int kSmallRockWeight    = 1;
constexpr int kMediumRockWeight   = 2;
constexpr int kLargeRockWeight    = 5;
constexpr int kLargeSaucerWeight  = 10;
constexpr int kSmallSaucerWeight  = 25;
constexpr int64_t kDustPerTenth   = 100;  // DisplayConversionRatio / 10

// The total saturates: a huge record must not wrap into a negative salvage.
int Saturated(int64_t v) { return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v)); }

}  // namespace

int Salvage::ConvertCSToDust(const CounterSet& cs) {
    // Widened before multiplying, so large counts cannot overflow an int. Three small, two medium
    // and one large rock plus one small saucer give 3 + 4 + 5 + 25 = 37.
    const int64_t dust = int64_t{kSmallRockWeight} * cs.destroyed_asteroids_small +
                         int64_t{kMediumRockWeight} * cs.destroyed_asteroids_medium +
                         int64_t{kLargeRockWeight} * cs.destroyed_asteroids_large +
                         int64_t{kLargeSaucerWeight} * cs.destroyed_saucers_large +
                         int64_t{kSmallSaucerWeight} * cs.destroyed_saucers_small;
    return Saturated(dust);
}

int Salvage::Dust() {
    if (!Prefs::HasKey(s_Salvage)) {
        const int d = ConvertCSToDust(STATE::cs_alltime());
        // With nothing destroyed so far the key stays absent, so a later read tries the conversion
        // again.
        if (d > 0) {
            GameEvents::Telemetry.Raise(LegacyUpgradeEventText(STATE::cs_alltime(), d));
            SetDust(d);
        }
    }
    return Prefs::GetInt(s_Salvage, 0);
}

void Salvage::SetDust(int dust) { Prefs::SetInt(s_Salvage, dust); }

void Salvage::AddCounterSet(const CounterSet& cs) {
    // The sum is also made in 64 bits, so a total already at INT_MAX stays there.
    SetDust(Saturated(int64_t{Dust()} + ConvertCSToDust(cs)));
}

float Salvage::RockDustDisplayable() { return static_cast<float>(Dust() / DisplayConversionRatio); }

std::string Salvage::RockDustFormattedForDisplay() {
    // Rounded in integers, half away from zero, so 150 shows as 0.2 whatever binary doubles make of it.
    const int64_t dust   = Dust();
    // For 12345 this is 12395 / 100 = 123 tenths, printed as 12 and 3.
    const int64_t tenths = (std::llabs(dust) + kDustPerTenth / 2) / kDustPerTenth;
    char text[32];
    // The sign is printed apart because tenths comes from the absolute value: -250 gives 3 tenths
    // and "-0.3".
    std::snprintf(text, sizeof text, "%s%lld.%lld", dust < 0 ? "-" : "", static_cast<long long>(tenths / 10),
                  static_cast<long long>(tenths % 10));
    return text;
}

std::string Salvage::LegacyUpgradeEventText(const CounterSet& cs, int dust_amount) {
    return "LegacyRockDustAward/sm:" + std::to_string(cs.destroyed_asteroids_small) +
           "/md:" + std::to_string(cs.destroyed_asteroids_medium) +
           "/lg:" + std::to_string(cs.destroyed_asteroids_large) + "/du:" + std::to_string(dust_amount);
}
