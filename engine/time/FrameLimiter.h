#pragma once

#include <chrono>

namespace engine {

// Holds a real-time loop to a target frame rate when vsync does not (Xvfb, EGL, some drivers).
// Sleeps most of the remaining frame time and spins the last fraction of a millisecond; a frame that
// overran does not make the next ones rush to catch up.
class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // Blocks until the frame that began at the previous call has lasted 1/targetFps. fps <= 0: no wait.
    // Returns the real step since the previous call, in seconds.
    float Wait(int targetFps);
    void  Restart();

private:
    Clock::time_point frameStart_ = Clock::now();
    Clock::time_point deadline_   = Clock::now();
};

}  // namespace engine
