#pragma once

namespace engine {

// The engine's clocks. The scaled clock drives the game: its step is the frame step times the time
// scale, so a scale of 0 stops it and everything that reads DeltaTime(). The unscaled clock always runs.
class Time {
public:
    static float DeltaTime();                 // scaled step of this frame, seconds
    static float UnscaledDeltaTime();         // real step of this frame, capped at MaximumDeltaTime()
    static double TimeSinceStart();           // scaled seconds since the engine started
    static double UnscaledTimeSinceStart();
    static long  FrameCount();                // frames begun so far; the first frame is 0

    static float TimeScale();
    static float FrameTimeScale();            // the scale this frame's step was taken with (at its start)
    static void  SetTimeScale(float scale);   // negative values count as 0

    static int   TargetFrameRate();           // <= 0: unlimited
    static void  SetTargetFrameRate(int fps);
    static float MaximumDeltaTime();          // the longest step a single frame may take
    static void  SetMaximumDeltaTime(float seconds);

    // Called by the engine at the start of a frame with the measured (or fixed) real step.
    static void  BeginFrame(float realStep);
    static void  Reset();
    // Sets both clocks' readings (a replay picks a game up at the times it began); steps go on as before.
    static void  SetTimeSinceStart(double scaled, double unscaled);

};

}  // namespace engine
