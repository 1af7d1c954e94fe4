#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A played game written down so that it can be played again exactly: how it began (modes, platform,
// the random generator's state, the clocks) and, frame by frame, the step the frame ran with, the game
// clock's rate, the screen size and the commanded inputs the ship acted on. The rules are deterministic
// given these, so a replay's last frame ends where the recorded game ended; the file also keeps that end
// (score, wave, ships and the game's counters) to check it against.
//
// Encode/Decode define the file: little-endian, a magic and version, a CRC-32 over everything before it.
// Frames are run-length coded (a frame like the one before costs nothing; a run of 128 costs one byte) and
// a step on engine::StepGrid's grid (the fixed 1/60 step among them) costs a byte when it changes.
namespace replay {

// What the player asked for, as the ship reads it from STATE.
struct Commands {
    bool  absolute = false;             // STATE::IsCommandingAbsoluteRotation
    bool  fire     = false;
    bool  phaze    = false;
    float absoluteAngle    = 0.0f;
    float relativeRotation = 0.0f;
    float rotationStrength = 0.0f;
    float thrust           = 0.0f;

    bool operator==(const Commands& o) const;
    bool operator!=(const Commands& o) const { return !(*this == o); }
};

struct Frame {
    float    step   = 0.0f;             // the real step given to the frame, seconds
    float    scale  = 1.0f;             // the game clock's rate its step was taken with (0 while paused)
    float    liveScale = 1.0f;          // the rate once the platform's events were in (a lost focus pauses)
    int32_t  width  = 0;                // the screen, pixels
    int32_t  height = 0;
    bool     read   = false;            // the ship acted on commands this frame
    Commands commands;                  // what it acted on (when read)
    int32_t  sectorX = -1;              // the galaxy map entered this sector in this frame (-1: none)
    int32_t  sectorY = -1;
};

// How the recorded game ended.
enum class Ending : uint8_t { GameOver = 0, Quit = 1, Abandoned = 2 };

// The end of a game, the figures a replay must reach again.
struct Result {
    int32_t score = 0;
    int32_t wave  = 0;
    int32_t ships = 0;
    std::vector<std::pair<std::string, double>> counters;  // the game's play counters, by name

    bool operator==(const Result& o) const;
    bool operator!=(const Result& o) const { return !(*this == o); }
};

struct Replay {
    static constexpr uint16_t kVersion = 1;
    static constexpr uint32_t kMaxFrames = 60u * 60u * 60u * 6u;  // six hours at 60 frames a second

    uint16_t    version  = kVersion;
    std::string build;                  // the build stamp of the game that recorded it
    uint8_t     gameMode = 1;           // ZunnGameMode
    uint8_t     viewMode = 1;           // ZunnViewMode
    std::string platform = "pc";        // pc, touch or tv
    bool        autofire   = false;
    bool        repeatfire = false;
    bool        campaignSwitch = false; // the campaign was switched on for the run
    int32_t     dailyDay = -1;          // days since 1970-01-01 (UTC) of a daily challenge; -1: none
    int64_t     recordedAt = 0;         // when the game began, seconds since 1970 (UTC)
    uint64_t    random[4] = {0, 0, 0, 0};  // the generator's state when the game began
    double      timeScaled   = 0.0;     // the clocks then
    double      timeUnscaled = 0.0;
    float       lastDropTime = 0.0f;    // game clock of the last powerup drop before this game
    Ending      ending = Ending::GameOver;
    Result      result;
    std::vector<Frame> frames;

    double PlayedSeconds() const;       // the real time its frames took
};

// The file's bytes.
std::vector<uint8_t> Encode(const Replay& replay);
// False with a one-line reason when the bytes are not a replay this build reads: not one at all, cut
// short, damaged (the checksum), or from a newer version.
bool Decode(const std::vector<uint8_t>& bytes, Replay& out, std::string& error);

bool ReadFile(const std::string& path, Replay& out, std::string& error);
bool WriteFile(const std::string& path, const Replay& replay, std::string& error);

uint32_t Crc32(const uint8_t* data, size_t size);

// A file's bytes as a form field ("logreplay"): base64url without padding, and back (false on any
// character outside the alphabet or a dangling bit).
std::string EncodeBase64Url(const std::string& bytes);
bool        DecodeBase64Url(const std::string& text, std::string& out);

// A command value on the grid the file keeps in a byte or two (1/4096), as a recorder gives it to the
// ship: a difference no one can feel, and a replay that stays small however the axes ease.
float SnapCommand(float value);

}  // namespace replay
