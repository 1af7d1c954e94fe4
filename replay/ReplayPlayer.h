#pragma once

#include "replay/ReplayFile.h"

#include "engine/Engine.h"

#include <string>

namespace replay {

// Plays a recorded game again in a fresh run that boots into "initgame": when the game begins it takes
// up the recorded generator state and clocks; before each frame the frame loop asks it for the frame's
// step (NextStep sets the clock rate and screen size as recorded); when the ship reads its commands it
// is given the recorded ones. After the last frame, Finish ends a quit game as it was ended and compares
// the result with the recorded one.
class ReplayPlayer : public engine::FrameStage {
public:
    static constexpr long kMaxBootFrames = 600;  // frames the boot may take to reach the game

    explicit ReplayPlayer(Replay replay);
    ~ReplayPlayer() override;

    // As a frame stage after the window's: the frame sees the recorded screen whatever the window did.
    void PollPlatform() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // The settings the game ran with, written before the game begins (after the boot's registration).
    void ApplySettings() const;

    // The step of the next frame; false when the replay is over (or the game never began).
    bool NextStep(float& step);
    void Finish();

    const Replay& replay() const { return replay_; }
    bool   began() const { return began_; }
    size_t framesPlayed() const { return next_; }
    bool   finished() const { return finished_; }
    bool   matches() const { return finished_ && began_ && result_ == replay_.result && firstDifference_ < 0; }
    const Result& result() const { return result_; }
    // The first frame whose ship read commands where the recording had none, or the other way; -1: none.
    long   firstDifference() const { return firstDifference_; }
    // The summary's "replay" object.
    std::string SummaryJson() const;

private:
    void Diverged(long frame) {
        if (firstDifference_ < 0) firstDifference_ = frame;
    }

    Replay replay_;
    bool   began_ = false;
    bool   finished_ = false;
    bool   readThisFrame_ = false;
    size_t next_ = 0;
    long   bootFrames_ = 0;
    long   firstDifference_ = -1;
    Result result_;
};

}  // namespace replay
