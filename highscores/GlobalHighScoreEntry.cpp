/*
 * Turns score records into wire text and back. GetWireRepresentation writes the pairs in a fixed
 * order, and two readers share the Split helper: FromWire keeps what it can read, while
 * TryParseStrict stops at the first fault and reports it. The order array in TryParseStrict must
 * match the order in which the writer appends its pairs, or well-formed records would be refused.
 * The mode ID comes from the caller and is not written.
 */
#include "highscores/GlobalHighScoreEntry.h"

#include "varpod/VarpodFormatting.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Whatever follows the last separator becomes the last part, so text without a separator comes
// back whole. The separator must not be empty, or the search would never advance.
std::vector<std::string> Split(const std::string& text, const std::string& separator, bool dropEmpty) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        std::string part = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (!(dropEmpty && part.empty())) parts.push_back(std::move(part));
        if (at == std::string::npos) return parts;
        from = at + separator.size();
    }
}

int IntOrZero(const std::string& text) {
    int v = 0;
    return VarpodFormatting::TryParseInt(text, v) ? v : 0;
}

float FloatOrZero(const std::string& text) {
    float v = 0.0f;
    return VarpodFormatting::TryParseFloat(text, v) ? v : 0.0f;
}

// Refuses a leading '+', white space and a lone '-'. Empty text fails too: text[0] then reads the
// terminating null, and i equals the size.
bool IsPlainInteger(const std::string& text) {
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// Digits with at most one '.', digits on both sides of it: what the writer's shortest form gives.
bool IsPlainDecimal(const std::string& text) {
    size_t i = text[0] == '-' ? 1 : 0;
    // Only the first '.' is let through, so 1.2.3 fails at the second; .5, -.5 and 5. fail because
    // one side has no digit.
    const size_t dot = text.find('.');
    if (dot != std::string::npos && (dot == i || dot + 1 == text.size())) return false;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if ((text[i] < '0' || text[i] > '9') && i != dot) return false;
    return true;
}

bool HasControlCharacter(const std::string& text) {
    // Unsigned, since bytes of UTF-8 text above 0x7f can be negative as char and would then count
    // as below 0x20.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

}  // namespace

GlobalHighScoreEntry::GlobalHighScoreEntry(std::string modeID, int score, float time, int wave, std::string extra)
    : ModeID(std::move(modeID)), Score(score), Wave(wave), Time(time), Extra(std::move(extra)) {}

GlobalHighScoreEntry GlobalHighScoreEntry::FromWire(const std::string& modeID, const std::string& wireText) {
    GlobalHighScoreEntry entry;
    entry.ModeID = modeID;
    for (const std::string& piece : Split(wireText, DataDelimiter, true)) {
        // Empty parts are kept here, so "Extra:" is a pair with an empty value, while "Extra:a:b"
        // makes three parts and is skipped.
        const std::vector<std::string> pair = Split(piece, std::string(1, PairDelimiter), false);
        if (pair.size() != 2) continue;
        const std::string& key   = pair[0];
        const std::string& value = pair[1];
        if (key == s_Score) entry.Score = IntOrZero(value);
        else if (key == s_Time) entry.Time = FloatOrZero(value);
        else if (key == s_Wave) entry.Wave = IntOrZero(value);
        else if (key == s_Extra) entry.Extra = value;
        else if (key == s_Comment) entry.Comment = value;
    }
    return entry;
}

bool GlobalHighScoreEntry::TryParseStrict(const std::string& modeID, const std::string& wireText,
                                          GlobalHighScoreEntry& entry, std::string& error) {
    static const char* const order[] = {s_Score, s_Time, s_Wave, s_Extra, s_Comment};
    constexpr size_t keys = sizeof order / sizeof order[0];
    // Cleared first, so nothing of an earlier record remains; after a failure it may hold the
    // values read so far.
    entry = GlobalHighScoreEntry();
    entry.ModeID = modeID;
    if (HasControlCharacter(wireText)) {
        error = "the record holds a control character";
        return false;
    }
    size_t next = 0;  // the first key of `order` still allowed
    for (const std::string& piece : Split(wireText, DataDelimiter, false)) {
        const size_t colon = piece.find(PairDelimiter);
        // A doubled or trailing delimiter yields an empty piece, which fails here for want of a
        // ':'. Empty values fail as well, since the writer leaves such pairs out.
        if (colon == std::string::npos || colon + 1 == piece.size()) {
            error = "\"" + piece.substr(0, 32) + "\" is not a key:value pair";
            return false;
        }
        const std::string key = piece.substr(0, colon);
        const std::string value = piece.substr(colon + 1);
        // Searching from next enforces order and uniqueness at once. After Score and Wave next is
        // 3, so a Time that follows is compared only with Extra and Comment and is refused.
        size_t k = next;
        while (k < keys && key != order[k]) ++k;
        if (k == keys) {
            error = "\"" + key.substr(0, 32) + "\" is unknown, repeated or out of order";
            return false;
        }
        if (next == 0 && k != 0) {
            error = "the record does not start with Score";
            return false;
        }
        next = k + 1;
        // The shape test runs before the parser, so a form such as 1e5 never reaches it.
        const bool readable = k == 0   ? IsPlainInteger(value) && VarpodFormatting::TryParseInt(value, entry.Score)
                              : k == 1 ? IsPlainDecimal(value) && VarpodFormatting::TryParseFloat(value, entry.Time)
                              : k == 2 ? IsPlainInteger(value) && VarpodFormatting::TryParseInt(value, entry.Wave)
                                       : true;
        if (!readable) {
            error = std::string(order[k]) + " \"" + value.substr(0, 32) + "\" is not a plain number in range";
            return false;
        }
        if (k == 3) entry.Extra = value;
        if (k == 4) entry.Comment = value;
    }
    if (next == 0) {
        error = "the record has no Score";
        return false;
    }
    return true;
}

// Each optional pair brings its own delimiter in front: score 1200, wave 3 and nothing else give
// "Score:1200 | Wave:3".
std::string GlobalHighScoreEntry::GetWireRepresentation() const {
    auto pair = [](const char* key, const std::string& value) {
        return std::string(DataDelimiter) + key + PairDelimiter + value;
    };
    std::string text = std::string(s_Score) + PairDelimiter + std::to_string(Score);
    if (Time != 0.0f) text += pair(s_Time, VarpodFormatting::FloatToShortestString(Time));
    if (Wave > 0) text += pair(s_Wave, std::to_string(Wave));
    if (!Extra.empty()) text += pair(s_Extra, Extra);
    if (!Comment.empty()) text += pair(s_Comment, Comment);
    return text;
}

// Leaves out ModeID and Comment; a time of 12.34 shows as 12.3s.
std::string GlobalHighScoreEntry::ToString() const {
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", static_cast<double>(Time));
    return "[GlobalHighScoreEntry/Score:" + std::to_string(Score) + "/Time:" + time + "s/Wave:" + std::to_string(Wave) +
           "/Extra:" + Extra + "]";
}
