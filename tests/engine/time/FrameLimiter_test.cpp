#include "engine/time/FrameLimiter.h"

#include <gtest/gtest.h>

using engine::FrameLimiter;
using Clock = FrameLimiter::Clock;
using std::chrono::microseconds;

namespace {

// Deadlines stay on one grid while frames are on time, and a late frame moves the grid rather than
// leaving a backlog of short frames behind it.
TEST(FrameLimiterDeadlines, StayOnTheGridUntilAFrameIsLate) {
    const Clock::time_point t0{};
    const microseconds period(16667);
    struct Case {
        const char*  what;
        microseconds deadline;  // the previous one, after t0
        microseconds now;
        microseconds next;
    };
    const Case cases[] = {
        {"early frame: one period on", microseconds(0), microseconds(5000), microseconds(16667)},
        {"nearly due: one period on", microseconds(16667), microseconds(33000), microseconds(33334)},
        {"exactly due: one period on", microseconds(16667), microseconds(33334), microseconds(33334)},
        {"just late: from now", microseconds(16667), microseconds(33400), microseconds(33400)},
        {"many periods late: from now, no catching up", microseconds(0), microseconds(100000), microseconds(100000)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameLimiter::NextDeadline(t0 + c.deadline, period, t0 + c.now), t0 + c.next) << c.what;
    }
}

}  // namespace
