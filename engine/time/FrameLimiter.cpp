#include "engine/time/FrameLimiter.h"

#include <thread>

#if defined(__linux__)
#include <ctime>
#include <sys/prctl.h>
#endif

namespace engine {

namespace {

// Sleeps until `until` on the steady clock. On Linux the steady clock is CLOCK_MONOTONIC, so an
// absolute sleep on it cannot add up the small lateness of relative sleeps; the thread's timer slack
// (50 us by default) is cut so the wake-up lands inside the spin margin.
void SleepUntil(FrameLimiter::Clock::time_point until) {
#if defined(__linux__)
    static const bool slackSet = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    (void)slackSet;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(until.time_since_epoch()).count();
    timespec ts{};
    ts.tv_sec  = static_cast<time_t>(ns / 1000000000);
    ts.tv_nsec = static_cast<long>(ns % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {}  // EINTR: sleep on
#else
    std::this_thread::sleep_until(until);
#endif
}

}  // namespace

FrameLimiter::Clock::time_point FrameLimiter::NextDeadline(Clock::time_point deadline, Clock::duration period,
                                                           Clock::time_point now) {
    const Clock::time_point next = deadline + period;
    return next < now ? now : next;
}

float FrameLimiter::Wait(int targetFps) {
    if (targetFps > 0) {
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
        deadline_ = NextDeadline(deadline_, period, Clock::now());
        if (deadline_ - Clock::now() > kSpinMargin) SleepUntil(deadline_ - kSpinMargin);
        while (Clock::now() < deadline_) {}
    }
    const auto now = Clock::now();
    const float step = std::chrono::duration<float>(now - frameStart_).count();
    frameStart_ = now;
    if (targetFps <= 0) deadline_ = now;
    return step;
}

void FrameLimiter::Restart() {
    frameStart_ = deadline_ = Clock::now();
}

}  // namespace engine
