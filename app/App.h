#pragma once

#include "app/Options.h"
#include "app/RunStats.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class ScriptedInput;
}

namespace app {

// A recorded game played again (--replay): the frame loop asks it for each frame's step.
class Playback {
public:
    virtual ~Playback() = default;
    virtual void Boot() = 0;                       // after the game's registration, before the first frame
    virtual bool NextStep(float& step) = 0;        // false: the replay is over
    virtual void Finish() = 0;                     // after the last frame
    virtual bool matches() const = 0;
    virtual std::string SummaryJson() const = 0;   // the summary's "replay" object
};

// What the executable runs: the scene it boots into, the registration of its scenes, prefabs and
// resources, and any figures it adds to the run summary.
struct Game {
    std::string firstScene;
    std::function<void(const Options&)> registerAll;
    std::function<void(JsonLine&)>      addSummary;
    // Keys whose larger value is progress, kept when a damaged store holds two values of one.
    std::function<bool(const std::string&)> keepsLarger;
    // Opens --start's scene; unset: loads it by name. A game routes its menus through their own
    // entry points (the device's main menu, say).
    std::function<void(const std::string&)> openStart;
    // Reads a replay file and sets the options its game ran with; null with a one-line `error` when the
    // file is refused. Unset: the game has no replays.
    std::function<std::unique_ptr<Playback>(const std::string& file, Options& options, std::string& error)> openReplay;
};

// The game's reading of a replay file, its options set as the game ran; null with `why` when the file is
// refused or the game plays no replays.
std::unique_ptr<Playback> OpenPlayback(const Game& game, const std::string& file, Options& options, std::string& why);

// Runs the game as the options say; returns the process exit code.
int Run(const Options& options, const Game& game);

// The asset folders and the resource loaders every run starts with.
void AddAssetRoots();

// The boot every front end (the desktop's Run, the browser's main) shares, in this order:
//   PrepareStore      before the engine is made: the store's salvage rule of the game
//   BootGame          once it is made: asset folders, input axes, user agent, the platform resource and
//                     the game's registration; false with `error` when the first or --start scene is unknown
//   OpenStartWhenBooted  after each frame: opens --start's scene once the first scene has had its start
//                     frame and the loads it asked for; clears `pending` when it did
void PrepareStore(const Game& game);
bool BootGame(const Options& options, const Game& game, std::string& error);
void OpenStartWhenBooted(const Options& options, const Game& game, long frame, bool& pending);

// Showing a kept game inside a run: the run's own state waits, a second context with its own engine
// plays the replay (in the run's window at the window's pace with the viewer's keys, or headless as
// fast as it goes), and the run carries on from the frame that asked, as it was. The desktop's runs
// can, unless they play a replay or take a screenshot themselves; the request is taken after the
// frame. `anyInputEnds`: any key, click or touch ends the showing, not only the viewer's Escape.
bool CanWatch();
void RequestWatch(const std::string& file, bool anyInputEnds);

// Presses a key in the next frame through the run's scripted input (the autopilot's hands).
void PressKeyNextFrame(int keyCode);
// Names the current context's scripted input (Run does, for its run); null: none.
void SetRunScript(engine::ScriptedInput* script);

// The game itself.
Game SkarversGame();
// Joins every layer's listeners to the events of the layers below it (the rules' announcements, the
// settings' mode changes); part of the game's registration, and what a test's engine starts with.
void RegisterSkarversHooks();
// The store's salvage rule of the game: the all-time counters, the salvage and the score-table slots.
bool IsProgressKey(const std::string& key);
// A small scene of the engine's drawing (lit meshes, particles, a line, text): --demo.
Game DemoGame();

}  // namespace app
