#pragma once

#include "engine/input/Touch.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

// The touches an input backend reports, turned from the platform's down/move/up events into the
// phases of one frame each. Rules:
//   - a touch is Began in its first frame, Moved or Stationary while held, Ended (or Canceled) in
//     its last; then it is gone
//   - a touch that goes up in the frame it went down is Began in that frame and Ended in the next
//   - a down for a touch already held is a move (its up was missed); events for unknown touches
//     are ignored
// Backends call the events as they arrive, Report into the frame's state, then Age.
class TouchTracker {
public:
    void Down(int id, glm::vec2 position);
    void Move(int id, glm::vec2 position);
    void Up(int id, glm::vec2 position);
    void Cancel(int id);   // the touch lets go without a click
    void CancelAll();

    void Report(std::vector<Touch>& out) const;  // replaces out with this frame's touches
    void Age();                                  // after Report: the next frame's phases

private:
    struct Finger {
        Touch touch;
        bool  endsNextFrame = false;  // ended in the frame it began
    };
    Finger* FindLive(int id);
    template <class Which> void CancelWhere(Which which);

    std::vector<Finger> fingers_;
};

}  // namespace engine
