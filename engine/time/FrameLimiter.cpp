#include "engine/time/FrameLimiter.h"

#include <thread>

namespace engine {

namespace {
constexpr auto kSpinMargin = std::chrono::microseconds(500);
}

float FrameLimiter::Wait(int targetFps) {
    if (targetFps > 0) {
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
        deadline_ += period;
        const auto now = Clock::now();
        if (deadline_ < now) {
            deadline_ = now;  // overran: start afresh rather than rushing
        } else {
            if (deadline_ - now > kSpinMargin) std::this_thread::sleep_for(deadline_ - now - kSpinMargin);
            while (Clock::now() < deadline_) {}
        }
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
