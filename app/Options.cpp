/*
 * Reads the command line into an Options value in a single pass from left to right, and supplies
 * the help and version texts. ParseOptions matches each argument against a chain of names and
 * hands values to small parsers that write their result only when the whole text is valid.
 * Bindings and service settings are checked through BindingTable and ServiceSettings, or more
 * loosely where SKARVERS_NO_GAME leaves those out. The first bad argument ends the pass with one
 * message in `error`, and what was read before it stays set in the Options. CheckCampaignSwitch
 * looks at finished options, so it belongs after the pass.
 */
#include "app/Options.h"

#ifndef SKARVERS_NO_GAME
#include "app/ServiceSettings.h"
#include "input/BindingTable.h"
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace app {

namespace {

// The longest run the options accept: over 190 days at 60 frames a second, and its seconds.
constexpr long   kMaxFrames  = 1000000000L;
// At 60 frames a second this is 600 million frames, so the product stays under kMaxFrames and fits
// a 32-bit long when FrameLimit converts it.
constexpr double kMaxSeconds = 1e7;

// The whole text must be one decimal number within the bounds, both ends included. On failure
// `out` keeps its value, so an option's default survives a bad argument.
bool ParseLong(const char* text, long minimum, long maximum, long& out) {
    // Empty text has to be refused here: strtol would return 0 with `end` on the terminator, which
    // passes the test below as a valid zero.
    if (!text || !*text) return false;
    // strtol reports overflow through errno but never clears it, so a value left by an earlier
    // call would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Trailing characters fail the `*end` test: for "12x" `end` stops at the 'x'.
    if (errno != 0 || *end != '\0' || v < minimum || v > maximum) return false;
    out = v;
    return true;
}

bool ParseSeconds(const char* text, double& out) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);  // the C locale is never changed, so '.' is the separator
    // strtod also reads "nan" and "inf". Every comparison with NaN is false, so `!(v >= 0.0)`
    // refuses it where `v < 0.0` would let it through; infinity fails the upper bound.
    if (errno != 0 || *end != '\0' || !(v >= 0.0) || v > kMaxSeconds) return false;
    out = v;
    return true;
}

// Reads "1280x720" as two numbers around one 'x' or 'X': the first strtol stops at the letter, the
// second starts just after it and must reach the end. Both outputs are written together at the
// end, so a bad height never leaves a new width behind.
bool ParseSize(const char* text, int& w, int& h) {
    if (!text) return false;
    char* end = nullptr;
    errno = 0;
    const long width = std::strtol(text, &end, 10);
    // `end == text` means that no digits were read, as in "x720"; it also covers empty text.
    if (errno != 0 || end == text || (*end != 'x' && *end != 'X')) return false;
    const char* second = end + 1;
    const long height = std::strtol(second, &end, 10);
    if (errno != 0 || end == second || *end != '\0') return false;
    // The range is tested while the numbers are still long, so the casts to int below cannot cut a
    // large value down to one that seems to fit.
    if (width < 64 || height < 64 || width > 16384 || height > 16384) return false;
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

bool ParseSeed(const char* text, uint64_t& out) {
    // strtoull accepts a minus sign and wraps the result: "-1" would come back as
    // 18446744073709551615 with no error, so the sign is refused first.
    if (!text || !*text || *text == '-') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// A name listed here reaches the service branch of ParseOptions, which strips the two dashes and
// uses the rest as the setting's name. ServiceSettings::Set must therefore know that same
// spelling.
bool IsServiceOption(const std::string& arg) {
    for (const char* name : {"--score-service", "--telemetry-service", "--motd-base", "--link-url", "--package-id", "--dev"})
        if (arg == name) return true;
    return false;
}

bool CheckServiceSetting(const std::string& name, const std::string& value, std::string& error) {
#ifdef SKARVERS_NO_GAME
    (void)name;
    (void)value;
    (void)error;
    // With no ServiceSettings in this build, every value passes.
    return true;
#else
    // A throwaway object, used for its verdict and message. Each value is judged on its own,
    // whatever service options came before it, and the caller stores the text pair.
    ServiceSettings check;
    return check.Set(name, value, error);
#endif
}

// ACTION=KEY with a known action and key; the message names what is wrong.
bool CheckBinding(const std::string& text, std::string& action, std::string& key, std::string& error) {
    // The first '=' splits the text: "fire=Space" gives "fire" and "Space", and any later '='
    // stays in the key. With none, find returns npos and substr takes the whole text as the
    // action, but the check below then fails.
    const auto equals = text.find('=');
    action            = text.substr(0, equals);
    key               = equals == std::string::npos ? std::string() : text.substr(equals + 1);
    if (equals == std::string::npos || key.empty()) {
        error = "--bind needs ACTION=KEY, got '" + text + "'";
        return false;
    }
#ifdef SKARVERS_NO_GAME
    (void)error;
    // Without the binding table only the ACTION=KEY shape is checked, not the names.
    return true;
#else
    BindingTable::Action parsed{};
    if (!BindingTable::ParseAction(action, parsed)) {
        error = "--bind: unknown action '" + action + "' (actions: " + BindingTable::ActionNames() + ")";
        return false;
    }
    // KeyCode::None is the mark of an unknown name here, so it can never be bound itself.
    const engine::KeyCode code = BindingTable::ParseKey(key);
    if (code == engine::KeyCode::None) {
        error = "--bind: unknown key '" + key + "' for " + action + " (keys as in --keys)";
        return false;
    }
    // This needs both the parsed action and the key code, so it comes last. It refuses pad buttons
    // only for actions not marked padRebindable; a keyboard key for the same action goes through.
    if (BindingTable::DeviceOf(code) == BindingTable::Device::Pad && !BindingTable::Info(parsed).padRebindable) {
        error = "--bind: " + action + " keeps the pad's own buttons; give it a keyboard key";
        return false;
    }
    return true;
#endif
}

}  // namespace

std::string Usage() {
    // The limits in this text are typed by hand, as are those in the messages of ParseOptions. A
    // change to kMaxFrames, kMaxSeconds or the accepted words has to be repeated in both places.
    return "usage: skarvers [options]\n"
           "  --headless          run without a window (fixed 1/60 s step, silent)\n"
           "  --frames N          stop after N frames (0 to 1000000000)\n"
           "  --seconds S         stop after S seconds of game time, S * 60 frames (0 to 10000000)\n"
           "  --seed N            seed the random generator (repeatable runs)\n"
           "  --start SCENE       boot, then go straight to SCENE\n"
           "  --keys LIST         scripted input: comma-separated FRAME:KEY presses and FROM-TO:KEY holds;\n"
           "                      KEY: a key (Return, Escape, Space, UpArrow, A..Z, F1..F12, Mouse0,\n"
           "                      JoystickButton0..19), a pad button (PadA, PadB, PadX, PadY, PadBack,\n"
           "                      PadStart, PadDPadUp, PadDPadDown, PadDPadLeft, PadDPadRight), a stick\n"
           "                      or trigger push (LeftStickUp, LeftStickDown, LeftStickLeft,\n"
           "                      LeftStickRight, the same for RightStick, LeftTrigger, RightTrigger;\n"
           "                      NAME=V pushes by V in (0, 1]), or Pads=N (N pads connected then)\n"
           "  --platform KIND     device kind to behave as: pc, touch or tv (default pc)\n"
           "  --autopilot         let the built-in pilot play\n"
           "  --view MODE         basic (top-down) or third (chase camera): stored as the view mode\n"
           "  --game-mode MODE    arcade or campaign: stored as the game mode (campaign needs the switch)\n"
           "  --demo              show the engine demo scene instead of the game\n"
           "                      (--start uidemo: the retained-UI sample)\n"
           "  --enable-campaign   development: switch the campaign on for this run (the four-way\n"
           "                      mode screen, campaign play); the shipped game has it off\n"
           "  --data-dir DIR      where settings and scores are stored (default: $XDG_DATA_HOME/skarvers)\n"
           "  --window WxH        window size in pixels (default 1280x720)\n"
           "  --fullscreen        start in fullscreen (F11 or Alt+Enter toggles)\n"
           "  --full-resolution   always draw the 3D view at the window's full size (on software GL\n"
           "                      it is drawn smaller and stretched, the interface staying sharp,\n"
           "                      while frames do not fit 1/60 s; a GPU always draws it full)\n"
           "  --screenshot FILE   write a PNG of the last frame to FILE at exit (needs a window)\n"
           "  --summary           print a one-line JSON summary of the run at exit\n"
           "  --log-level LEVEL   diagnostics on stderr from: debug, info (default), warning, error or off\n"
           "controls and accessibility (the choices are stored, as from the settings screen; --bind is\n"
           "for this run only):\n"
           "  --bind ACTION=KEY   play ACTION with KEY (a key or pad button as in --keys; repeatable);\n"
           "                      ACTION: turn-left, turn-right, thrust, fire, phase, pause, accept, back\n"
           "  --reduce-flashes    soft fades instead of full-screen flashes (--no-reduce-flashes: off)\n"
           "  --text-size P       interface text at P percent: 100, 125 or 150\n"
           "  --captions          show voice lines as captions (--no-captions: off)\n"
           "  --toggle-thrust     a thrust press switches thrust on or off (--hold-thrust: hold to thrust)\n"
           "online services (all unset by default: the game stays offline; also settable in\n"
           "services.cfg in the data folder, one 'name = value' line each, e.g. score-service = URL):\n"
           "  --score-service URL      base address of the global score service (https)\n"
           "  --telemetry-service URL  address of the event-logging service (https)\n"
           "  --motd-base URL          web folder of the message-of-the-day files (https)\n"
           "  --link-url KIND=URL      a link of the menus; KIND: facebook, twitter, website,\n"
           "                           website-secure, ios-store, google-play (repeatable)\n"
           "  --package-id ID          the package identifier sent with every post\n"
           "  --dev                    development run: nothing is posted; fetches are logged\n"
           "                           (plain http is accepted for loopback addresses only)\n"
           "replays (every game is kept in the data folder's replays/, the last 20 and each mode's best):\n"
           "  --replay FILE       play a recorded game again: in a window Space pauses, 1, 2 and 4 set\n"
           "                      the speed, V shows it from the other view (top-down or chase) and\n"
           "                      back, Escape ends; with --headless --summary as fast as it can,\n"
           "                      the summary saying whether it ended as recorded (\"replay\": {\"matches\"})\n"
           "  --daily             a game started by --start initgame is today's daily challenge (UTC)\n"
           "  --help              show this help\n"
           "  --version           show the version\n";
}

// Kept apart from ParseOptions because the switch may follow the mode, as in "--game-mode campaign
// --enable-campaign"; a check during the pass would refuse that order.
bool CheckCampaignSwitch(const Options& options, std::string& error) {
#ifdef SKARVERS_ENABLE_CAMPAIGN
    const bool builtOn = true;
#else
    const bool builtOn = false;
#endif
    // One of three conditions is enough: another mode or none, the switch on the command line, or
    // a build with the campaign on.
    if (options.gameMode != "campaign" || options.enableCampaign || builtOn) return true;
    error = "--game-mode campaign needs the campaign switch (--enable-campaign)";
    return false;
}

// BootGame puts this after "Skarvers/" in the network user agent, so it has to stay the bare
// version; VersionText adds the program's name.
std::string VersionNumber() { return SKARVERS_VERSION; }
std::string VersionText() { return "skarvers " + VersionNumber(); }

// Starts at 1 because argv[0] is the program. A branch that uses a value must step `i` past it, or
// the value would be read as the next option. A repeated option overwrites the earlier one, except
// --bind and the service options, which add to a list.
bool ParseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option name where a value should be means the value is missing ("--start --data-dir x").
        const bool  nextIsOption = i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) == 0;
        // Only a double dash counts as an option name, so "--seconds -5" still gets "-5" as its
        // value and is reported as a bad value, not a missing one. A file whose name starts with
        // two dashes can be given as "./--name".
        const char* value        = (i + 1 < argc && !nextIsOption) ? argv[i + 1] : nullptr;
        // Returns false so that a branch can set the message and leave in one statement; `bad`
        // does the same.
        auto needs = [&](const char* what) {
            error = "option " + arg + " needs " + what;
            return false;
        };
        // Builds a string from `value`, so call it only after the null check.
        auto bad = [&](const char* what) {
            error = "bad value '" + std::string(value) + "' for " + arg + ": expected " + what;
            return false;
        };
        // Flags ignore `value`, so a word after one is read as the next argument: "--headless 5"
        // ends with unknown option '5'. For the paired flags below, the last one given wins.
        if (arg == "--headless")       o.headless = true;
        else if (arg == "--summary")   o.summary = true;
        else if (arg == "--autopilot") o.autopilot = true;
        else if (arg == "--demo")      o.demo = true;
        else if (arg == "--enable-campaign") o.enableCampaign = true;
        else if (arg == "--reduce-flashes" || arg == "--no-reduce-flashes") o.reduceFlashes = arg == "--reduce-flashes";
        else if (arg == "--captions" || arg == "--no-captions") o.captions = arg == "--captions";
        else if (arg == "--toggle-thrust" || arg == "--hold-thrust") o.toggleThrust = arg == "--toggle-thrust";
        else if (arg == "--text-size") {
            long percent = 0;
            if (!value) return needs("100, 125 or 150");
            // Within 100 to 150 only 100, 125 and 150 divide by 25; 110 leaves 10 and is refused.
            if (!ParseLong(value, 100, 150, percent) || percent % 25 != 0) return bad("100, 125 or 150");
            o.textSize = static_cast<int>(percent);
            ++i;
        } else if (arg == "--bind") {
            if (!value) return needs("ACTION=KEY");
            std::string action, key;
            // CheckBinding has already written a full message, so it is passed on without `bad`.
            if (!CheckBinding(value, action, key, error)) return false;
            o.binds.emplace_back(action, key);
            ++i;
        }
        else if (arg == "--view") {
            if (!value) return needs("basic or third");
            const std::string v = value;
            if (v != "basic" && v != "third") return bad("basic or third");
            o.view = v;
            ++i;
        }
        else if (arg == "--game-mode") {
            if (!value) return needs("arcade or campaign");
            const std::string v = value;
            if (v != "arcade" && v != "campaign") return bad("arcade or campaign");
            o.gameMode = v;
            ++i;
        }
        else if (arg == "--daily") o.daily = true;
        else if (arg == "--replay") {
            // An empty name counts as missing, because Run takes an empty `replay` to mean that no
            // replay was asked for. The same holds for --screenshot below.
            if (!value || !*value) return needs("a replay file");
            o.replay = value;
            ++i;
        }
        else if (arg == "--help" || arg == "-h") o.help = true;
        else if (arg == "--version")   o.version = true;
        else if (arg == "--fullscreen") o.fullscreen = true;
        else if (arg == "--full-resolution") o.fullResolution = true;
        else if (arg == "--window") {
            if (!value) return needs("a size WxH");
            if (!ParseSize(value, o.windowWidth, o.windowHeight)) return bad("WIDTHxHEIGHT, each 64..16384");
            ++i;
        } else if (arg == "--screenshot") {
            if (!value || !*value) return needs("a file name");
            o.screenshot = value;
            ++i;
        }
        else if (arg == "--frames") {
            if (!value) return needs("a frame count");
            // Zero is valid and runs no frames. A negative count means no limit to FrameLimit, so
            // it cannot be typed here. With --seconds as well the smaller limit holds: "--frames
            // 100 --seconds 1" stops after 60 frames.
            if (!ParseLong(value, 0, kMaxFrames, o.frames)) return bad("a whole number from 0 to 1000000000");
            ++i;
        } else if (arg == "--seconds") {
            if (!value) return needs("a number of seconds");
            if (!ParseSeconds(value, o.seconds)) return bad("seconds from 0 to 10000000");
            ++i;
        } else if (arg == "--seed") {
            if (!value) return needs("a number");
            if (!ParseSeed(value, o.seed)) return bad("a whole number >= 0");
            // A separate flag is needed because 0 is a valid seed and cannot stand for "none
            // given".
            o.seeded = true;
            ++i;
        } else if (arg == "--log-level") {
            if (!value) return needs("a level");
            if (!engine::Log::ParseLevel(value, o.logLevel)) return bad("debug, info, warning, error or off");
            ++i;
        } else if (arg == "--start") {
            if (!value || !*value) return needs("a scene name");
            o.start = value;
            ++i;
        } else if (arg == "--keys") {
            if (!value) return needs("a key list");
            // Stored unread, and may be empty; Run has ScriptedInput::Parse check the list later.
            o.keys = value;
            ++i;
        } else if (arg == "--platform") {
            if (!value) return needs("pc, touch or tv");
            const std::string v = value;
            if (v != "pc" && v != "touch" && v != "tv") return bad("pc, touch or tv");
            o.platform = v;
            ++i;
        } else if (arg == "--data-dir") {
            if (!value || !*value) return needs("a folder");
            o.dataDir = value;
            ++i;
        } else if (IsServiceOption(arg)) {
            const std::string name = arg.substr(2);
            if (name == "dev") {
                // --dev takes no value, so it is stored as "true" and skips the value check and
                // the extra step of `i` below.
                o.services.emplace_back(name, "true");
                continue;
            }
            if (!value || !*value) return needs(name == "link-url" ? "KIND=URL" : name == "package-id" ? "an id" : "a URL");
            if (!CheckServiceSetting(name, value, error)) {
                // The inner message is read before `error` is overwritten, so the setting's own
                // reason ends up after the option's name.
                error = "bad value for " + arg + ": " + error;
                return false;
            }
            // Appended, not replaced, so that each repeated --link-url is kept, in the order
            // given.
            o.services.emplace_back(name, value);
            ++i;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // Each argument is well formed by itself at this point. Rules between options are checked
    // elsewhere, such as Run refusing --screenshot together with --headless.
    return true;
}

}  // namespace app
