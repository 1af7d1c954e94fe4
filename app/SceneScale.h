#pragma once

namespace app {

// The scale a software rasteriser draws the 3D passes at, chosen from how long frames take to draw.
// Stretching the smaller picture over the window is itself a textured pass over every pixel, which on
// llvmpipe costs more CPU time than the smaller scene saves (bench/README.md): so the scale drops only
// when frames no longer fit their period, a step at a time, and climbs back when they fit well.
//
//   AddFrame(drawMs, periodMs)  one frame's drawing time (render to rasteriser done) and its period
//   scale()                     1, or down to kMin in steps of kStep
class SceneScale {
public:
    static constexpr float  kMin          = 0.5f;
    static constexpr float  kStep         = 0.125f;
    static constexpr int    kWindow       = 30;     // frames averaged before a change
    static constexpr double kOverBudget   = 1.0;    // mean drawing time over this share of the period: smaller
    static constexpr double kUnderBudget  = 0.5;    // under this share: larger again

    void  AddFrame(double drawMs, double periodMs);
    float scale() const { return scale_; }

private:
    float  scale_  = 1.0f;
    int    frames_ = 0;
    double sumMs_  = 0.0;
    double sumPeriodMs_ = 0.0;
};

}  // namespace app
