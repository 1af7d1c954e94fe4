#pragma once

namespace engine {

// The master bus's last stage: keeps a busy mix under full scale without touching a normal one.
// - Below `threshold` nothing changes, sample for sample: no gain riding, so no pumping at normal levels.
// - Louder frames pull a gain down fast (attackSeconds) that recovers slowly (releaseSeconds); both
//   sides share it, so the stereo image holds.
// - What the gain has not caught yet (the first milliseconds of a hit) bends into a soft knee that
//   approaches `ceiling` and never reaches it, so no sample lands at or past full scale.
// State carries from block to block; one limiter per output stream.
class MasterLimiter {
public:
    static constexpr float threshold      = 0.8f;
    static constexpr float ceiling        = 0.98f;
    static constexpr float attackSeconds  = 0.002f;
    static constexpr float releaseSeconds = 0.25f;

    void  Process(float* interleavedStereo, int frames, int rate);
    float gain() const { return gain_; }  // 1 when idle
    void  Reset() { gain_ = 1.0f; }

    static float Knee(float sample);      // the soft knee alone

private:
    float gain_ = 1.0f;
};

}  // namespace engine
