/*
 * Feeds generated stereo sines through MasterLimiter and checks the samples and the gain that come
 * out. Process works in place on interleaved left and right floats and carries its gain from one
 * block to the next, so each case starts with a new limiter, while the recovery test keeps one on
 * purpose. The static Knee curve is checked separately, as it needs no state.
 */
#include "engine/audio/MasterLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using engine::MasterLimiter;

namespace {

constexpr int    rate = 48000;
constexpr double pi   = 3.14159265358979323846;

// A stereo sine of `peak` for `seconds`, the right side at `rightScale` of the left.
std::vector<float> Sine(float peak, double seconds, float rightScale = 1.0f, double hz = 220.0) {
    // Counts frames, each holding two floats: 0.5 s gives 24000 frames and 48000 values.
    const int frames = static_cast<int>(seconds * rate);
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (int f = 0; f < frames; ++f) {
        const float v = peak * static_cast<float>(std::sin(2.0 * pi * hz * f / rate));
        out[2 * f] = v;
        out[2 * f + 1] = v * rightScale;
    }
    return out;
}

// from is an index into the interleaved values, not a frame number.
float Peak(const std::vector<float>& s, size_t from = 0) {
    float p = 0.0f;
    for (size_t i = from; i < s.size(); ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

// Processed in device-sized blocks, as the callback does.
void ProcessInBlocks(MasterLimiter& limiter, std::vector<float>& s) {
    constexpr int block = 1024;
    const int frames = static_cast<int>(s.size() / 2);
    // The last block may be short: 24000 frames make 23 blocks of 1024 and one of 448.
    for (int f = 0; f < frames; f += block) limiter.Process(&s[2 * static_cast<size_t>(f)], std::min(block, frames - f), rate);
}

TEST(MasterLimiter, LeavesANormalMixUntouchedSampleForSample) {
    // The threshold itself is in the list because a peak exactly there must still pass unchanged,
    // bit for bit.
    for (float peak : {0.1f, 0.5f, MasterLimiter::threshold}) {
        SCOPED_TRACE(peak);
        MasterLimiter limiter;
        const std::vector<float> in = Sine(peak, 0.5, 0.6f);
        std::vector<float> out = in;
        ProcessInBlocks(limiter, out);
        for (size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out[i], in[i]) << "sample " << i;
        EXPECT_EQ(limiter.gain(), 1.0f);
    }
}

TEST(MasterLimiter, KeepsEveryLoudMixUnderFullScale) {
    struct LoudCase { const char* name; float peak; double hz; };
    const LoudCase cases[] = {{"a little over", 1.1f, 220.0}, {"four times over", 4.0f, 220.0},
                              {"a square-ish bass", 12.0f, 40.0}, {"a hiss", 3.0f, 9000.0}};
    for (const LoudCase& c : cases) {
        SCOPED_TRACE(c.name);
        MasterLimiter limiter;
        std::vector<float> s = Sine(c.peak, 1.0, 1.0f, c.hz);
        ProcessInBlocks(limiter, s);
        EXPECT_LT(Peak(s), MasterLimiter::ceiling + 1e-6f);
        // Once the gain has caught up, the level sits at the threshold, not far under it.
        EXPECT_GT(Peak(s, s.size() / 2), MasterLimiter::threshold * 0.9f);
    }
}

TEST(MasterLimiter, RecoversAfterABurstAndSharesTheGainBetweenSides) {
    MasterLimiter limiter;
    std::vector<float> burst = Sine(3.0f, 0.1, 0.25f);
    ProcessInBlocks(limiter, burst);
    // A peak of 3.0 needs a gain of about a third to fit under full scale, so less than 0.5 shows
    // that the gain itself fell, not only that the knee bent the peaks.
    EXPECT_LT(limiter.gain(), 0.5f);
    // The quiet side was turned down with the loud one: left to right stays 4 to 1.
    const size_t late = burst.size() - 2 * 100;
    EXPECT_NEAR(burst[late + 1] * 4.0f, burst[late], 0.02f);

    // The same limiter goes on, so this starts with the lowered gain and has 2 s below the
    // threshold to climb back.
    std::vector<float> quiet = Sine(0.3f, 2.0);
    ProcessInBlocks(limiter, quiet);
    EXPECT_NEAR(limiter.gain(), 1.0f, 1e-3f);
}

TEST(MasterLimiter, KneeIsLinearBelowTheThresholdAndBoundedAbove) {
    EXPECT_EQ(MasterLimiter::Knee(0.5f), 0.5f);
    EXPECT_EQ(MasterLimiter::Knee(-0.8f), -0.8f);
    EXPECT_GT(MasterLimiter::Knee(0.9f), 0.8f);
    EXPECT_LT(MasterLimiter::Knee(0.9f), 0.9f);
    EXPECT_LT(MasterLimiter::Knee(1e6f), 1.0f);
    EXPECT_GT(MasterLimiter::Knee(-1e6f), -1.0f);
    // NaN comes out as silence, so one bad sample does not reach the output.
    EXPECT_EQ(MasterLimiter::Knee(std::nanf("")), 0.0f);
}

}  // namespace
