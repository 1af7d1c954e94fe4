#pragma once

#include <chrono>

namespace engine {

// Holds a real-time loop to a target frame rate when vsync does not (Xvfb, EGL, some drivers).
// Deadlines sit on a fixed grid of 1/fps from the first call, so frames neither drift nor bunch: the
// thread sleeps to an absolute time just short of the deadline (the kernel's wake-up is late by a
// few tens of microseconds, more on a loaded machine) and spins only the last kSpinMargin. A frame
// that overran does not make the next ones rush to catch up: the grid starts afresh from it.
class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::microseconds kSpinMargin{60};

    // Blocks until the deadline after the previous call's (1/targetFps later). fps <= 0: no wait.
    // Returns the real step since the previous call, in seconds.
    float Wait(int targetFps);
    void  Restart();

    // The deadline after `deadline`, one `period` on, seen at `now`: a deadline already passed
    // moves the grid to `now` (no burst of short frames after a long one).
    static Clock::time_point NextDeadline(Clock::time_point deadline, Clock::duration period, Clock::time_point now);

private:
    Clock::time_point frameStart_ = Clock::now();
    Clock::time_point deadline_   = Clock::now();
};

}  // namespace engine
