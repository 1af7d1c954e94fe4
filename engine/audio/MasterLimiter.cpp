/*
 * Scales both channels by one smoothed gain, then bends what still exceeds the threshold. gain_
 * carries over between calls, so blocks have to arrive in stream order.
 */
#include "engine/audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

float MasterLimiter::Knee(float sample) {
    const float magnitude = std::abs(sample);
    if (!(magnitude > threshold)) return magnitude == magnitude ? sample : 0.0f;  // NaN becomes silence
    const float room = ceiling - threshold;
    // The slope is 1 at the threshold, so the curve joins without a corner; 1.0 becomes 0.8 + 0.18
    // * tanh(1.11), about 0.945.
    const float bent = threshold + room * std::tanh((magnitude - threshold) / room);
    return std::copysign(std::min(bent, ceiling), sample);
}

void MasterLimiter::Process(float* out, int frames, int rate) {
    if (frames <= 0 || rate <= 0) return;
    const float attack  = 1.0f - std::exp(-1.0f / (attackSeconds * static_cast<float>(rate)));
    const float release = 1.0f - std::exp(-1.0f / (releaseSeconds * static_cast<float>(rate)));
    for (int f = 0; f < frames; ++f) {
        float& left  = out[2 * f];
        float& right = out[2 * f + 1];
        const float peak   = std::max(std::abs(left), std::abs(right));
        // A NaN peak fails this comparison and asks for 1, so it cannot stick in gain_.
        const float wanted = peak > threshold ? threshold / peak : 1.0f;
        gain_ += (wanted - gain_) * (wanted < gain_ ? attack : release);
        left  = Knee(left * gain_);
        right = Knee(right * gain_);
    }
}

}  // namespace engine
