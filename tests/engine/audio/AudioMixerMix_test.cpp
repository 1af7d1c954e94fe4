/*
 * Feeds generated clips to AudioMixer::Mix and compares the interleaved stereo output with values
 * worked out beforehand. The clip builders make signals whose output is easy to predict, VoiceOf
 * starts a voice on one, and MixVoices runs one call. Mix writes each voice's position and
 * finished flag back, so mixing the same voices again continues where the last call stopped. Gain,
 * pitch, rate conversion, looping, ending, summing, pan and the limiter are tested in turn.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/MasterLimiter.h"
#include "engine/resources/Asset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::AudioClip;
using engine::AudioMixer;

namespace {

using Voice = AudioMixer::Voice;

constexpr int   outRate   = 48000;
// Scales 16-bit samples to floats: 16384 gives 0.5, and the largest, 32767, stays just below 1.
constexpr float int16Unit = 1.0f / 32768.0f;
// About a third of one 16-bit step, so being off by a whole sample value is noticed.
constexpr float tolerance = 1e-5f;
constexpr double pi      = 3.14159265358979323846;

// The size of frame sets the channel count: one value makes a mono clip, two make left and right,
// stored in turn.
AudioClip ConstantClip(int rate, std::vector<int16_t> frame, int frames) {
    AudioClip clip;
    clip.sampleRate = rate;
    clip.channels   = static_cast<int>(frame.size());
    for (int f = 0; f < frames; ++f) clip.samples.insert(clip.samples.end(), frame.begin(), frame.end());
    return clip;
}

// Sample i holds i: linear interpolation of a ramp is exact, so the output shows the read position.
AudioClip RampClip(int rate, int frames) {
    AudioClip clip;
    clip.sampleRate = rate;
    clip.channels   = 1;
    // The index must stay within 32767 to fit a 16-bit sample; the longest ramp used here has
    // 22050 frames.
    for (int i = 0; i < frames; ++i) clip.samples.push_back(static_cast<int16_t>(i));
    return clip;
}

// The voice keeps a pointer to the clip, so the clip must outlive it. It starts at position 0,
// unfinished, with pan left at its default.
Voice VoiceOf(const AudioClip& clip, float volume = 1.0f, float pitch = 1.0f, bool loop = false) {
    return Voice{&clip, 0.0, volume, pitch, loop, false};
}

// Takes the voices by reference because Mix moves them on; tests that call it repeatedly depend on
// that.
std::vector<float> MixVoices(std::vector<Voice>& voices, int frames, float master = 1.0f) {
    std::vector<float> out(frames * 2, 7.0f);  // junk: Mix must clear it
    AudioMixer::Mix(voices.data(), static_cast<int>(voices.size()), out.data(), frames, outRate, master);
    return out;
}

struct GainCase {
    const char*          name;
    std::vector<int16_t> frame;  // one frame: mono or left/right
    float                volume;
    float                master;
    float                left;
    float                right;
};

TEST(AudioMixerMix, ScalesByVolumeAndMasterAndCentresMono) {
    const GainCase cases[] = {
        {"mono plays on both sides", {16384}, 1.0f, 1.0f, 0.5f, 0.5f},
        {"volume scales", {16384}, 0.5f, 1.0f, 0.25f, 0.25f},
        {"master scales", {16384}, 1.0f, 0.25f, 0.125f, 0.125f},
        {"volume and master multiply", {16384}, 0.5f, 0.5f, 0.125f, 0.125f},
        {"stereo keeps its sides", {16384, -8192}, 1.0f, 1.0f, 0.5f, -0.25f},
        {"stereo scaled", {16384, -8192}, 0.5f, 1.0f, 0.25f, -0.125f},
        {"volume above 1 counts as 1", {16384}, 3.0f, 1.0f, 0.5f, 0.5f},
        {"negative volume is silent", {16384}, -1.0f, 1.0f, 0.0f, 0.0f},
        {"master above 1 counts as 1", {16384}, 1.0f, 4.0f, 0.5f, 0.5f},
    };
    for (const GainCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Twice as long as the 32 frames mixed, so the clip's end plays no part in the gains.
        const AudioClip    clip   = ConstantClip(outRate, c.frame, 64);
        std::vector<Voice> voices = {VoiceOf(clip, c.volume)};
        const std::vector<float> out = MixVoices(voices, 32, c.master);
        for (int f = 0; f < 32; ++f) {
            ASSERT_NEAR(out[2 * f], c.left, tolerance) << "frame " << f;
            ASSERT_NEAR(out[2 * f + 1], c.right, tolerance) << "frame " << f;
        }
    }
}

struct PitchCase {
    float pitch;
    float expectedStep;  // clip frames per output frame
};

TEST(AudioMixerMix, PitchSetsTheReadRateAndIsClamped) {
    // The last two cases show the limits: pitch 100 is held to 8 and pitch 0 is raised to 0.01, so
    // a voice keeps moving.
    const PitchCase cases[] = {{1.0f, 1.0f}, {2.0f, 2.0f}, {0.5f, 0.5f}, {0.75f, 0.75f}, {100.0f, 8.0f}, {0.0f, 0.01f}};
    // Long enough for the fastest case, which reads 8 * 100 = 800 frames and must not finish.
    const AudioClip clip = RampClip(outRate, 2000);
    constexpr int frames = 100;
    for (const PitchCase& c : cases) {
        SCOPED_TRACE(c.pitch);
        std::vector<Voice> voices = {VoiceOf(clip, 1.0f, c.pitch)};
        const std::vector<float> out = MixVoices(voices, frames);
        EXPECT_NEAR(voices[0].position, c.expectedStep * frames, 1e-6);
        EXPECT_FALSE(voices[0].finished);
        // At pitch 0.75, output frame 10 reads position 7.5, halfway between samples 7 and 8, and
        // gives 7.5 / 32768.
        for (int f = 0; f < frames; ++f) ASSERT_NEAR(out[2 * f], c.expectedStep * f * int16Unit, tolerance) << "frame " << f;
    }
}

TEST(AudioMixerMix, ConvertsClipRateToOutputRateAcrossCalls) {
    constexpr int  clipRate = 22050;
    constexpr int  block    = 480;
    const AudioClip clip    = RampClip(clipRate, clipRate);  // one second
    std::vector<Voice> voices = {VoiceOf(clip)};
    // 22050 / 48000 = 0.459375 clip frames per output frame. As this is not whole, a position
    // rounded between calls would drift away from the expected ramp.
    const double step = static_cast<double>(clipRate) / outRate;

    int mixed = 0;
    // Stops one block short of a second, at 47520 frames, which leaves room to close in on the
    // clip's end below.
    while (mixed + block <= outRate - block) {
        const std::vector<float> out = MixVoices(voices, block);
        for (int f = 0; f < block; ++f) {
            const double expected = (mixed + f) * step;
            ASSERT_NEAR(out[2 * f], expected * int16Unit, tolerance) << "frame " << mixed + f;
        }
        mixed += block;
    }
    EXPECT_FALSE(voices[0].finished);
    EXPECT_NEAR(voices[0].position, mixed * step, 1e-6);

    // One second of output later the one-second clip is over, and not before.
    MixVoices(voices, outRate - mixed - 2);
    EXPECT_FALSE(voices[0].finished);
    // These are output frames 47998 to 48001. The first reads position 22049.08, still inside the
    // clip; frame 48000 reaches 22050, its end.
    const std::vector<float> tail = MixVoices(voices, 4);
    EXPECT_TRUE(voices[0].finished);
    // Index 6 is the left side of the fourth frame, past the end of the clip.
    EXPECT_EQ(tail[6], 0.0f);
}

TEST(AudioMixerMix, LoopWrapsWithoutAClick) {
    // One cosine period per loop: a wrap that reads silence, or restarts at the wrong phase, jumps.
    constexpr int   length    = 100;
    constexpr int   clipRate  = 33600;  // 0.7 clip frames per output frame
    constexpr float amplitude = 0.5f;
    AudioClip clip;
    clip.sampleRate = clipRate;
    for (int i = 0; i < length; ++i)
        clip.samples.push_back(static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::cos(2.0 * pi * i / length))));
    std::vector<Voice> voices = {VoiceOf(clip, 1.0f, 1.0f, true)};

    // The steepest step a cosine can make: 0.5 * 2 * pi / 100 per clip frame, times 0.7, is about
    // 0.022 per output frame.
    const float maxSlope = amplitude * 2.0f * static_cast<float>(pi) / length * clipRate / outRate;
    // The cosine begins at its peak, so the first output is compared with that and not with
    // silence.
    float previous = amplitude;
    for (int block = 0; block < 20; ++block) {
        // A block of 37 frames covers 25.9 clip frames, so the wraps fall at different places
        // within the blocks.
        const std::vector<float> out = MixVoices(voices, 37);
        for (int f = 0; f < 37; ++f) {
            // The extra 5 percent leaves room for rounding to 16 bits and for interpolation.
            ASSERT_LE(std::fabs(out[2 * f] - previous), maxSlope * 1.05f) << "block " << block << " frame " << f;
            previous = out[2 * f];
        }
    }
    EXPECT_FALSE(voices[0].finished);
    EXPECT_LT(voices[0].position, length);
    // 740 output frames read 518 clip frames: five full loops and 18 over.
    EXPECT_NEAR(voices[0].position, std::fmod(20 * 37 * 0.7, length), 1e-6);
}

TEST(AudioMixerMix, OneShotEndsAtItsLastSampleAndStaysSilent) {
    const AudioClip    clip   = ConstantClip(outRate, {16384}, 10);
    std::vector<Voice> voices = {VoiceOf(clip)};

    // Nine of the ten frames are played, so the voice must not be finished yet. Index 16 is the
    // left side of the ninth.
    const std::vector<float> first = MixVoices(voices, 9);
    EXPECT_FALSE(voices[0].finished);
    EXPECT_NEAR(first[16], 0.5f, tolerance);

    // The first frame is the clip's last sample; the seven after it must be silent although the
    // voice ended in the middle of the call.
    const std::vector<float> rest = MixVoices(voices, 8);
    EXPECT_TRUE(voices[0].finished);
    EXPECT_NEAR(rest[0], 0.5f, tolerance);
    for (int i = 2; i < 16; ++i) ASSERT_EQ(rest[i], 0.0f) << i;

    // Mixing a finished voice again must neither restart it nor add sound.
    const std::vector<float> after = MixVoices(voices, 8);
    for (float v : after) ASSERT_EQ(v, 0.0f);
    EXPECT_TRUE(voices[0].finished);
}

TEST(AudioMixerMix, ClampsTheSumNotEachVoice) {
    struct SumCase {
        std::vector<int16_t> values;
        float                expected;
    };
    const SumCase cases[] = {
        {{16384, 16384, 16384}, 1.0f},
        {{-16384, -16384, -16384}, -1.0f},
        {{16384, 16384, -16384}, 0.5f},
        {{32767, 32767, -32767}, 32767.0f / 32768.0f},  // clamping part sums on the way would give 0
    };
    for (const SumCase& c : cases) {
        std::vector<AudioClip> clips;
        for (int16_t v : c.values) clips.push_back(ConstantClip(outRate, {v, v}, 16));
        std::vector<Voice> voices;
        // A separate loop, run once all clips are in place: adding a clip may move the vector's
        // contents, and voices made earlier would then point at the old storage.
        for (const AudioClip& clip : clips) voices.push_back(VoiceOf(clip));
        const std::vector<float> out = MixVoices(voices, 8);
        for (float v : out) ASSERT_NEAR(v, c.expected, tolerance);
    }
}

TEST(AudioMixerMix, SkipsVoicesWithoutSamples) {
    AudioClip          empty;
    // One clip without samples and one voice without a clip. The second is set to loop, which must
    // not keep it alive.
    std::vector<Voice> voices = {VoiceOf(empty), Voice{nullptr, 0.0, 1.0f, 1.0f, true, false}};
    const std::vector<float> out = MixVoices(voices, 4);
    for (float v : out) ASSERT_EQ(v, 0.0f);
    EXPECT_TRUE(voices[0].finished);
    EXPECT_TRUE(voices[1].finished);
}

}  // namespace

namespace {

TEST(AudioMixerMix, PanTurnsDownTheFarSideOnly) {
    struct PanCase { float pan; float left; float right; };
    // The far side falls off linearly and the near side keeps its level: pan -0.25 leaves 0.75 *
    // 0.5 = 0.375 on the right. A pan of 7 counts as 1.
    const PanCase cases[] = {{0.0f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.5f}, {-1.0f, 0.5f, 0.0f},
                             {0.5f, 0.25f, 0.5f}, {-0.25f, 0.5f, 0.375f}, {7.0f, 0.0f, 0.5f}};
    for (const PanCase& c : cases) {
        SCOPED_TRACE(c.pan);
        const AudioClip clip = ConstantClip(outRate, {16384}, 64);
        std::vector<Voice> voices = {VoiceOf(clip)};
        voices[0].pan = c.pan;
        const std::vector<float> out = MixVoices(voices, 16);
        EXPECT_NEAR(out[0], c.left, tolerance);
        EXPECT_NEAR(out[1], c.right, tolerance);
    }
}

TEST(AudioMixerMix, ALimiterReplacesTheClampOfTheSum) {
    const AudioClip clip = ConstantClip(outRate, {30000}, 4800);
    // Each voice is at about 0.92, so the sum is near 2.75, far above full scale.
    std::vector<Voice> voices = {VoiceOf(clip), VoiceOf(clip), VoiceOf(clip)};
    std::vector<float> out(4800 * 2);
    engine::MasterLimiter limiter;
    AudioMixer::Mix(voices.data(), 3, out.data(), 4800, outRate, 1.0f, &limiter);
    // Strictly below 1: the plain clamp would give exactly 1 for this sum.
    for (float v : out) ASSERT_LT(std::abs(v), 1.0f);
    // After 4800 frames, a tenth of a second, the level has settled at the limiter's threshold.
    EXPECT_NEAR(out.back(), engine::MasterLimiter::threshold, 0.01f);
}

}  // namespace
