/*
 * Judges a parsed score record in two steps, both giving an empty string for a pass and a reason
 * otherwise. Verdict expects a record that Refusal has let through, so that the time it divides
 * the cases by is finite and not negative.
 */
#include "server/ScoreCheck.h"

#include <cmath>
#include <cstdio>

std::string ScoreCheck::Refusal(const GlobalHighScoreEntry& e) {
    if (e.Score <= 0) return "Score must be above 0";
    if (e.Wave < 0) return "Wave must not be negative";
    // The negated comparison catches NaN as well as negative times; isfinite then catches
    // infinity.
    if (!(e.Time >= 0.0f) || !std::isfinite(e.Time)) return "Time must be 0 or more seconds";
    return "";
}

std::string ScoreCheck::Verdict(const GlobalHighScoreEntry& e) {
    char why[160];
    if (e.Time == 0.0f) {
        if (e.Score <= kUntimedLimit) return "";
        std::snprintf(why, sizeof why, "implausible: %d points without a play time (limit %d)", e.Score, kUntimedLimit);
        return why;
    }
    const double seconds = static_cast<double>(e.Time);
    // For 10 seconds the score limit is 25000 + 2000 * 10 = 45000, so 45001 is implausible; the
    // wave limit below is 2 + 2 * 10 = 22.
    const double reachable = kOpeningPoints + kPointsPerSecond * seconds;
    if (static_cast<double>(e.Score) > reachable) {
        std::snprintf(why, sizeof why, "implausible: %d points in %.0f s (limit %.0f)", e.Score, seconds, reachable);
        return why;
    }
    const double waves = kOpeningWaves + kWavesPerSecond * seconds;
    if (static_cast<double>(e.Wave) > waves) {
        std::snprintf(why, sizeof why, "implausible: wave %d in %.0f s (limit %.0f)", e.Wave, seconds, waves);
        return why;
    }
    return "";
}
