#pragma once

#include <string>

// One record of the global score service and its text on the wire: key:value pairs joined by " | ",
// "Score" always first, the others only when set (Time not 0, Wave above 0, texts not empty). Values
// are not escaped, so a value holding ':' does not survive the game's reader. The game and the score
// server share this file: the game writes and reads leniently, the server reads strictly.
class GlobalHighScoreEntry {
public:
    std::string ModeID;  // the local table prefix of the mode, never taken from the wire
    int         Score = 0;
    int         Wave  = 0;
    float       Time  = 0.0f;  // seconds
    std::string Extra;
    std::string Comment;

    GlobalHighScoreEntry() = default;
    GlobalHighScoreEntry(std::string modeID, int score, float time, int wave, std::string extra);
    // Reads the wire text: unknown keys and malformed pairs are skipped, unreadable numbers read as 0,
    // and a later pair overrides an earlier one.
    static GlobalHighScoreEntry FromWire(const std::string& modeID, const std::string& wireText);

    std::string GetWireRepresentation() const;
    std::string ToString() const;

    static constexpr const char* s_Comment_RetroactivelyReported = "RetroactivelyReported";
    static constexpr const char* s_Score   = "Score";
    static constexpr const char* s_Time    = "Time";
    static constexpr const char* s_Wave    = "Wave";
    static constexpr const char* s_Extra   = "Extra";
    static constexpr const char* s_Comment = "Comment";
    static constexpr const char* DataDelimiter = " | ";
    static constexpr char        PairDelimiter = ':';
};
