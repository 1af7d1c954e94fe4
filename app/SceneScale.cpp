/*
 * Sums drawing times and periods over kWindow frames, moves the scale at most one step by their
 * ratio, then starts a new window.
 */
#include "app/SceneScale.h"

#include <algorithm>

namespace app {

void SceneScale::AddFrame(double drawMs, double periodMs) {
    sumMs_ += drawMs;
    sumPeriodMs_ += periodMs;
    if (++frames_ < kWindow) return;
    const double share = sumMs_ / sumPeriodMs_;
    if (share > kOverBudget) scale_ = std::max(kMin, scale_ - kStep);
    else if (share < kUnderBudget) scale_ = std::min(1.0f, scale_ + kStep);
    frames_ = 0;
    sumMs_ = sumPeriodMs_ = 0.0;
}

}  // namespace app
