#pragma once

namespace engine {

// The step a real-time loop gives a frame: a whole number of 1/7680 s (1/60 s is 128 of them), the
// remainder carried to the next frame so game time keeps up with real time. Steps on a grid repeat
// exactly from a small integer (a replay keeps one in a byte) and cost nothing noticeable: a frame is at
// most 65 us off the clock and the next makes it up.
class StepGrid {
public:
    static constexpr float kUnitsPerSecond = 7680.0f;
    float Snap(float realStep);
    static float FromUnits(long units) { return static_cast<float>(units) / kUnitsPerSecond; }
    // The step's whole units, or -1 when it is not on the grid.
    static long Units(float step);
private:
    double carry_ = 0.0;
};

}  // namespace engine
