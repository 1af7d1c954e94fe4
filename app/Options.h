#pragma once

#include "engine/log/Log.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace app {

// Command-line options of the skarvers executable.
struct Options {
    bool        headless  = false;
    long        frames    = -1;      // stop after this many frames (-1: no limit)
    double      seconds   = -1.0;    // stop after this much game time at the fixed step (-1: no limit)
    uint64_t    seed      = 0;
    bool        seeded    = false;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    std::string start;               // scene to open right after boot
    std::string keys;                // scripted input, "FRAME:KEY" and "FROM-TO:KEY" items
    std::string platform  = "pc";    // pc, touch or tv
    std::string dataDir;             // "" = the default data folder
    bool        summary   = false;
    int         windowWidth  = 1280;
    int         windowHeight = 720;
    bool        fullscreen = false;
    bool        fullResolution = false;  // software GL: draw the 3D passes at the window's full size
    std::string screenshot;          // write a PNG of the last frame here (needs a window)
    bool        autopilot = false;
    bool        demo      = false;   // the engine demo scene instead of the game
    std::string view;                // "basic" or "third": stored as the view mode before boot
    bool        enableCampaign = false;  // switch the campaign on for this run (a development switch)
    std::string gameMode;            // "arcade" or "campaign": stored as the game mode before boot
    // Online service settings in command-line order, as (name, value): "score-service", "telemetry-service",
    // "motd-base", "link-url" (KIND=URL) and "dev"; they override the data folder's settings file.
    std::vector<std::pair<std::string, std::string>> services;
    // Controls and accessibility for this run: --bind ACTION=KEY in order (this run only), and the
    // accessibility choices (stored, as the settings screen would): -1 = leave the stored choice.
    std::vector<std::pair<std::string, std::string>> binds;
    int         reduceFlashes = -1;
    int         textSize      = -1;  // percent
    int         captions      = -1;
    int         toggleThrust  = -1;
    // Replays and the daily challenge.
    std::string replay;              // play this recorded game again instead of a new one
    bool        daily     = false;   // --start initgame plays today's daily challenge
    bool        help      = false;
    bool        version   = false;
};

// Parses argv into options. On failure returns false with a one-line message naming the option.
bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error);
// The campaign can be chosen only with its switch on (--enable-campaign, or a build made with
// SKARVERS_ENABLE_CAMPAIGN). False with a one-line message otherwise.
bool CheckCampaignSwitch(const Options& options, std::string& error);
std::string Usage();
std::string VersionNumber();
std::string VersionText();

}  // namespace app
