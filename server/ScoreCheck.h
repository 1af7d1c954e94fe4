#pragma once

#include "highscores/GlobalHighScoreEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What the server makes of a posted score record. The record is read strictly into bounded
// integers: "Score" first, then Time, Wave, Extra and Comment, each at most once and in the writer's
// order (a key ends at the first ':', so texts may hold ':', as the game's Extra does); numbers are
// whole decimals of at most ten digits without sign, point, exponent or white space, within 32 bits.
// A record no game could send (a score of 0) is refused; one no game of its length could reach is
// stored but not ranked. The bounds are far above the fastest play: at the top multiplier a wave of
// large rocks and a small saucer give some 20,000 points in their first seconds and well under 2,000
// a second after that; a wave takes seconds to clear; nobody plays one game for a day.
class ScoreCheck {
public:
    static constexpr int   kPointsPerSecond = 2000;
    static constexpr int   kOpeningPoints   = 25000;    // reachable in a game's first seconds
    static constexpr int   kWavesPerSecond  = 2;
    static constexpr int   kOpeningWaves    = 2;
    static constexpr int   kLongestGame     = 86400;    // seconds
    // A record without a time (the high-score screen's report of an older local best) cannot be
    // held to its length: it ranks up to this score only.
    static constexpr int   kUntimedLimit    = 1000000;
    static constexpr size_t kLongestRecord  = 512;      // bytes of wire text

    // What every route that takes a posted record asks: the length, Read, then Refusal. "" when the
    // record is one to store (`entry` holds it), else the answer's text.
    static std::string Accept(const std::string& wireText, GlobalHighScoreEntry& entry);
    // Reads the record; false with a one-line reason that names the field and quotes nothing sent.
    static bool Read(const std::string& wireText, GlobalHighScoreEntry& entry, std::string& error);
    // "" when the record is acceptable, else why it is refused (the answer's text).
    static std::string Refusal(const GlobalHighScoreEntry& entry);
    // "" when it ranks, else why not (kept with the stored score).
    static std::string Verdict(const GlobalHighScoreEntry& entry);
};
