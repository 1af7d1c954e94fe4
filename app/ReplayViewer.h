#pragma once

#include "engine/input/InputBackend.h"
#include "engine/input/InputState.h"

namespace app {

class WindowStage;

// The keys of a replay shown in a window (and --keys, counted in the viewer's polls): Space (or P) pauses
// and resumes, 1, 2 and 4 play at that speed, Escape ends. Paused, the last frame is drawn again and the game does not move; at 2x and 4x the
// window shows every second or fourth frame. Without a window it does nothing.
class ReplayViewer {
public:
    // `script`: the run's scripted keys (--keys), read as the viewer's too; may be null.
    ReplayViewer(WindowStage* window, engine::InputBackend* script) : window_(window), script_(script) {}
    ~ReplayViewer();

    // Reads the keys; true while paused (the frame was redrawn, no game frame is to run).
    bool Hold();
    // Before each game frame: whether it is drawn.
    void BeforeFrame();
    // From now on any key, click or touch ends the showing too (an attract loop).
    void EndOnAnyInput() { anyInputEnds_ = true; }
    // After the showing: redraws the last frame until nothing is held any more, at most `seconds`.
    void WaitForRelease(double seconds);
    bool quit() const { return quit_; }
    int  speed() const { return speed_; }
    bool paused() const { return paused_; }

private:
    bool Pressed(engine::KeyCode key) const;

    WindowStage*          window_;
    engine::InputBackend* script_;
    engine::InputState  now_, before_;
    long                polls_ = 0;
    long                frames_ = 0;
    int                 speed_ = 1;
    bool                paused_ = false;
    bool                quit_ = false;
    bool                anyInputEnds_ = false;
};

}  // namespace app
