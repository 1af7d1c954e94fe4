#pragma once

#include "replay/ReplayFile.h"

#include "engine/Engine.h"

#include <functional>
#include <string>

namespace replay {

// Records every game the process plays and writes it to the replay folder when it ends. Added to the
// engine as a frame stage (after any window, so it sees the frame's screen size) and joined to the rules'
// announcements; the app owns one per run.
//
//   GameBegan           a new recording: modes, platform, the generator's state, the clocks
//   each frame          its step, clock rate and screen; the commands the ship acted on, if it did
//   ScoreFinished       the ending: a quit when the game clock was stopped (the pause menu's quit)
//   the frame after GameEnded, or the quit of the process: the result, then the file, unless the game
//                       was quit or abandoned without a point scored
class ReplayRecorder : public engine::FrameStage {
public:
    // `folder`: where the files go (the data folder's "replays"); "" records but writes nothing.
    explicit ReplayRecorder(std::string folder);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Marks the next game a daily challenge of `day` (days since 1970, UTC).
    void SetNextDaily(int day) { nextDaily_ = day; }

    void PollPlatform() override;

    bool recording() const { return recording_; }
    // The last replay finished (written or not) and where it went ("" when it was not written).
    const Replay&      last() const { return last_; }
    const std::string& lastPath() const { return lastPath_; }
    // Called with each replay written (the server post, say).
    std::function<void(const Replay&, const std::string& path)> onWritten;

private:
    void Begin();
    void CommitFrame();
    void Finish(Ending ending);

    std::string folder_;
    bool        recording_ = false;
    bool        frameOpen_ = false;
    bool        ended_     = false;
    bool        quit_      = false;
    int         nextDaily_ = -1;
    int         quitListener_ = -1;
    Frame       frame_;
    Replay      replay_;
    Replay      last_;
    std::string lastPath_;
};

// The run's recorder, kept in the run's context from StartRunRecorder until the context goes (so it
// finishes the game of a run that is quitting and leaves with the hooks it joined); null in a run that
// keeps no replays (a replay's own, a test's).
ReplayRecorder* RunRecorder();
ReplayRecorder& StartRunRecorder(std::string folder);

// The figures of the game in progress that a replay compares.
Result CurrentResult();

}  // namespace replay
