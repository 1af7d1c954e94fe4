/*
 * Turns a score record into its wire text and back. Writing puts the score first and appends each
 * further pair with its delimiter in front. Reading splits the text into pieces and each piece
 * into key and value, starting from a default entry, so a key that is absent keeps its default.
 */
#include "highscores/GlobalHighScoreEntry.h"

#include "varpod/VarpodFormatting.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Cuts the text at every separator and includes the piece after the last one. With dropEmpty off,
// "a::b" split at ":" gives "a", "" and "b", and an empty text gives one empty part. The separator
// must not be empty, or the search would never advance.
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

}  // namespace

GlobalHighScoreEntry::GlobalHighScoreEntry(std::string modeID, int score, float time, int wave, std::string extra)
    : ModeID(std::move(modeID)), Score(score), Wave(wave), Time(time), Extra(std::move(extra)) {}

GlobalHighScoreEntry GlobalHighScoreEntry::FromWire(const std::string& modeID, const std::string& wireText) {
    GlobalHighScoreEntry entry;
    entry.ModeID = modeID;
    for (const std::string& piece : Split(wireText, DataDelimiter, true)) {
        const std::vector<std::string> pair = Split(piece, std::string(1, PairDelimiter), false);
        // "Wave:7" gives two parts and is read; "Wave" gives one and "Extra:a:b" three, so both
        // are skipped. "Extra:" still has two parts and sets an empty text.
        if (pair.size() != 2) continue;
        const std::string& key   = pair[0];
        const std::string& value = pair[1];
        // An unreadable number is stored as 0, even over a good value from an earlier pair.
        if (key == s_Score) entry.Score = IntOrZero(value);
        else if (key == s_Time) entry.Time = FloatOrZero(value);
        else if (key == s_Wave) entry.Wave = IntOrZero(value);
        else if (key == s_Extra) entry.Extra = value;
        else if (key == s_Comment) entry.Comment = value;
    }
    return entry;
}

std::string GlobalHighScoreEntry::GetWireRepresentation() const {
    auto pair = [](const char* key, const std::string& value) {
        return std::string(DataDelimiter) + key + PairDelimiter + value;
    };
    // Written without a leading delimiter, unlike the pairs after it: score 1200, time 63.5 and
    // wave 7 give "Score:1200 | Time:63.5 | Wave:7".
    std::string text = std::string(s_Score) + PairDelimiter + std::to_string(Score);
    if (Time != 0.0f) text += pair(s_Time, VarpodFormatting::FloatToShortestString(Time));
    if (Wave > 0) text += pair(s_Wave, std::to_string(Wave));
    if (!Extra.empty()) text += pair(s_Extra, Extra);
    if (!Comment.empty()) text += pair(s_Comment, Comment);
    return text;
}

// For display, not for FromWire: the time is rounded to one decimal, and the mode and comment are
// left out.
std::string GlobalHighScoreEntry::ToString() const {
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", static_cast<double>(Time));
    return "[GlobalHighScoreEntry/Score:" + std::to_string(Score) + "/Time:" + time + "s/Wave:" + std::to_string(Wave) +
           "/Extra:" + Extra + "]";
}
