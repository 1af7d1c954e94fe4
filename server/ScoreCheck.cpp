/*
 * Turns a posted record into a GlobalHighScoreEntry and decides whether it is refused, stored
 * unranked or ranked. Accept checks the length, has Read parse the text and then asks Refusal; its
 * callers store nothing when it returns a reason. Verdict runs afterwards on an accepted entry and
 * compares score and wave with the play time. The methods share no state, and an empty string
 * means no objection.
 */
#include "server/ScoreCheck.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();

// A whole decimal from `lowest` to 2^31 - 1, digits only.
bool ReadWhole(const std::string& text, int64_t lowest, int64_t& value) {
    // Ten digits fit easily in 64 bits, so the sum below cannot overflow before the range test:
    // 2147483648 is read whole and then refused. Leading zeros pass, so "007" is 7.
    if (text.empty() || text.size() > 10) return false;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < lowest || v > kLargest) return false;
    value = v;
    return true;
}

}  // namespace

bool ScoreCheck::Read(const std::string& text, GlobalHighScoreEntry& entry, std::string& error) {
    static const char* const order[] = {GlobalHighScoreEntry::s_Score, GlobalHighScoreEntry::s_Time, GlobalHighScoreEntry::s_Wave,
                                        GlobalHighScoreEntry::s_Extra, GlobalHighScoreEntry::s_Comment};
    static const char* const ranges[] = {"Score must be a whole number from 1 to 2147483647",
                                         "Time must be whole seconds from 0 to 2147483647",
                                         "Wave must be a whole number from 0 to 2147483647"};
    constexpr size_t keys = sizeof order / sizeof order[0];
    const std::string delimiter = GlobalHighScoreEntry::DataDelimiter;
    entry = GlobalHighScoreEntry();
    size_t next = 0;  // the first key of `order` still allowed
    size_t from = 0;
    // The test is <= so that a text ending in a delimiter yields one more, empty piece, which is
    // refused for lack of a colon. An empty text fails the same way, so success means at least
    // Score was read.
    while (from <= text.size()) {
        size_t end = text.find(delimiter, from);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(from, end - from);
        from = end + delimiter.size();
        const size_t colon = piece.find(GlobalHighScoreEntry::PairDelimiter);
        if (colon == std::string::npos) {
            error = "the record holds a part that is not a key:value pair";
            return false;
        }
        const std::string key = piece.substr(0, colon);
        const std::string value = piece.substr(colon + 1);
        // The search starts after the last key taken, which enforces order and uniqueness at once.
        // After Score and Wave, `next` is 3, so a later Time or a second Wave runs to the end of
        // the list and is refused.
        size_t k = next;
        while (k < keys && key != order[k]) ++k;
        if (k == keys) {
            error = "the record holds an unknown, repeated or out-of-order key";
            return false;
        }
        if (next == 0 && k != 0) {
            error = "the record does not start with Score";
            return false;
        }
        next = k + 1;
        int64_t n = 0;
        // The first three keys are the numbers; Score alone starts at 1. The order of `ranges`
        // must follow that of `order`.
        if (k < 3 && !ReadWhole(value, k == 0 ? 1 : 0, n)) {
            error = ranges[k];
            return false;
        }
        if (k == 0) entry.Score = static_cast<int>(n);
        else if (k == 1) entry.Time = static_cast<float>(n);
        else if (k == 2) entry.Wave = static_cast<int>(n);
        else if (value.empty()) {
            error = std::string(order[k]) + " is empty";
            return false;
        } else if (k == 3) entry.Extra = value;
        else entry.Comment = value;
    }
    return true;
}

std::string ScoreCheck::Accept(const std::string& wireText, GlobalHighScoreEntry& entry) {
    // Comes first, so the parsing work is bounded by 512 bytes.
    if (wireText.size() > kLongestRecord) return "the score record is too long";
    std::string error;
    if (!Read(wireText, entry, error)) return error;
    return Refusal(entry);
}

std::string ScoreCheck::Refusal(const GlobalHighScoreEntry& e) {
    if (e.Score <= 0) return "Score must be above 0";
    if (e.Wave < 0) return "Wave must not be negative";
    // Written as a negated >= because NaN fails every comparison and so is refused too; isfinite
    // then stops infinity.
    if (!(e.Time >= 0.0f) || !std::isfinite(e.Time)) return "Time must be 0 or more seconds";
    return "";
}

std::string ScoreCheck::Verdict(const GlobalHighScoreEntry& e) {
    char why[160];
    // 64-bit copies keep the sums below clear of int overflow.
    const int64_t score = e.Score, wave = e.Wave;
    const int64_t seconds = static_cast<int64_t>(e.Time);
    // Without a time only the score is held to a limit, the wave is not. Exactly 1000000 still
    // ranks.
    if (seconds == 0) {
        if (score <= kUntimedLimit) return "";
        std::snprintf(why, sizeof why, "implausible: %lld points without a play time (limit %d)", static_cast<long long>(score),
                      kUntimedLimit);
        return why;
    }
    if (seconds > kLongestGame) {
        std::snprintf(why, sizeof why, "implausible: a game of %lld s (limit %d)", static_cast<long long>(seconds), kLongestGame);
        return why;
    }
    // A 10 second game may reach 25000 + 2000 * 10 = 45000 points; 45001 is stored but not ranked.
    const int64_t reachable = kOpeningPoints + int64_t{kPointsPerSecond} * seconds;
    if (score > reachable) {
        std::snprintf(why, sizeof why, "implausible: %lld points in %lld s (limit %lld)", static_cast<long long>(score),
                      static_cast<long long>(seconds), static_cast<long long>(reachable));
        return why;
    }
    // The same 10 seconds allow 2 + 2 * 10 = 22 waves.
    const int64_t waves = kOpeningWaves + int64_t{kWavesPerSecond} * seconds;
    if (wave > waves) {
        std::snprintf(why, sizeof why, "implausible: wave %lld in %lld s (limit %lld)", static_cast<long long>(wave),
                      static_cast<long long>(seconds), static_cast<long long>(waves));
        return why;
    }
    return "";
}
