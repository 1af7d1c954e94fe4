/*
 * Plays scripted touch events into a tracker, frame by frame, and checks the phase it reports each
 * time. The runner applies a frame's events, takes the report and then ages the tracker; aging
 * closes the frame, so it has to come after the report. The last test calls the tracker directly,
 * because it needs two touches at once.
 */
#include "engine/input/TouchTracker.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using engine::TouchPhase;
using engine::TouchTracker;

// One frame: the events that arrive in it, then the phases of touch 1 that frame reports (none: gone).
struct Frame {
    // Null for a frame in which nothing arrives; the runner then goes straight to the report.
    std::function<void(TouchTracker&)> events;
    std::vector<TouchPhase>            reported;
};

// The first frame whose report differs from the expected one (frames.size(): none).
size_t FirstWrongFrame(const std::vector<Frame>& frames) {
    // frames.size() is no valid index, so it can stand for "no mismatch", and the caller compares
    // the result with it.
    size_t failedAt = frames.size();
    TouchTracker tracker;
    std::vector<engine::Touch> touches;
    std::vector<TouchPhase> last;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].events) frames[i].events(tracker);
        tracker.Report(touches);
        last.clear();
        for (const engine::Touch& t : touches) last.push_back(t.phase);
        tracker.Age();
        // Keeps the earliest mismatch, since a wrong phase can throw off the frames after it.
        if (last != frames[i].reported && failedAt == frames.size()) failedAt = i;
    }
    return failedAt;
}

TEST(TouchTrackerTest, EventsBecomeOnePhasePerFrame) {
    const glm::vec2 p{10.0f, 20.0f};
    auto down = [p](TouchTracker& t) { t.Down(1, p); };
    auto move = [p](TouchTracker& t) { t.Move(1, p + glm::vec2(5.0f)); };
    auto up   = [p](TouchTracker& t) { t.Up(1, p); };
    struct Case { const char* name; std::vector<Frame> frames; };
    const Case cases[] = {
        {"down, hold, move, up",
         {{down, {TouchPhase::Began}}, {nullptr, {TouchPhase::Stationary}}, {move, {TouchPhase::Moved}},
          {up, {TouchPhase::Ended}}, {nullptr, {}}}},
        {"a tap within one frame ends in the next",
         {{[&](TouchTracker& t) { down(t); up(t); }, {TouchPhase::Began}}, {nullptr, {TouchPhase::Ended}}, {nullptr, {}}}},
        {"a second down is a move",
         {{down, {TouchPhase::Began}}, {down, {TouchPhase::Moved}}}},
        {"events of an unknown touch are ignored", {{move, {}}, {up, {}}}},
        {"a cancel lets go without an end",
         {{down, {TouchPhase::Began}}, {[](TouchTracker& t) { t.Cancel(1); }, {TouchPhase::Canceled}}, {nullptr, {}}}},
        {"cancelling all also cancels a tap waiting to end",
         {{[&](TouchTracker& t) { down(t); up(t); t.CancelAll(); }, {TouchPhase::Canceled}}, {nullptr, {}}}},
    };
    for (const Case& c : cases) {
        const size_t failedAt = FirstWrongFrame(c.frames);
        EXPECT_EQ(failedAt, c.frames.size()) << c.name << ": frame " << failedAt;
    }
}

TEST(TouchTrackerTest, CancelTakesOnlyItsOwnTouch) {
    TouchTracker tracker;
    tracker.Down(1, {0.0f, 0.0f});
    tracker.Down(2, {5.0f, 5.0f});
    // Ends the frame in which both touches began, so touch 1 now reads Stationary while touch 2
    // takes the cancel.
    tracker.Age();
    tracker.Cancel(2);
    std::vector<engine::Touch> touches;
    tracker.Report(touches);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(touches[1].phase, TouchPhase::Canceled);
}

}  // namespace
