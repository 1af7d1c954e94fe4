#pragma once

#include "engine/Engine.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputState.h"
#include "presentation/ReplayCamera.h"

#include <string>

namespace app {

class WindowStage;

// The keys of a replay shown in a window (and --keys, counted in the viewer's polls): Space (or P) pauses
// and resumes, 1, 2 and 4 play at that speed, V shows the game from the other view and back, Escape
// ends. A pause takes hold after one more frame, drawn with "PAUSED"; paused, that frame is drawn again
// (from the view chosen) and the game does not move. At 2x and 4x the window shows every second or
// fourth frame. A line over the game's screens names the keys. Without a window it does nothing.
//
// It is a frame stage running just before the window's: it moves the drawing camera for the other
// view in Render and puts it back in BeginGui, and draws its line in DrawGui.
class ReplayViewer : public engine::FrameStage {
public:
    // `script`: the run's scripted keys (--keys), read as the viewer's too; may be null. With a window,
    // adds itself to `engine`'s stages ahead of it.
    ReplayViewer(WindowStage* window, engine::InputBackend* script, engine::Engine& engine);
    ~ReplayViewer() override;
    ReplayViewer(const ReplayViewer&) = delete;
    ReplayViewer& operator=(const ReplayViewer&) = delete;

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
    bool otherView() const { return camera_.otherView(); }
    // The line over the game: the speed and the keys, or "PAUSED" and the keys that still act.
    std::string OverlayText() const;

    void Render() override;
    void BeginGui() override;
    void DrawGui() override;

private:
    bool Pressed(engine::KeyCode key) const;
    // The last frame again, from the view chosen: the world as it stands and the GUI pass's list as it
    // was drawn.
    void Redraw();

    WindowStage*          window_;
    engine::InputBackend* script_;
    engine::Engine&       engine_;
    ReplayCamera          camera_;
    engine::InputState  now_, before_;
    long                polls_ = 0;
    long                frames_ = 0;
    int                 speed_ = 1;
    bool                pausing_ = false;  // the pause takes hold once this frame is drawn
    bool                paused_ = false;
    bool                quit_ = false;
    bool                anyInputEnds_ = false;
};

}  // namespace app
