#include "engine/audio/OggFile.h"

#include <algorithm>
#include <cstdlib>

// Debian's libstb carries the decoder; the browser build compiles it into its own stb library.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

namespace {

constexpr int maxChannels = 2;

// Channels beyond the second are summed into the first two, left from the even ones, right from the odd.
void MixDown(const short* decoded, int frames, int channels, AudioClip& clip) {
    clip.samples.resize(static_cast<size_t>(frames) * maxChannels);
    for (int f = 0; f < frames; ++f) {
        int sum[maxChannels] = {0, 0};
        for (int c = 0; c < channels; ++c) sum[c % maxChannels] += decoded[static_cast<size_t>(f) * channels + c];
        for (int c = 0; c < maxChannels; ++c)
            clip.samples[static_cast<size_t>(f) * maxChannels + c] = static_cast<int16_t>(std::clamp(sum[c], -32768, 32767));
    }
}

}  // namespace

std::shared_ptr<AudioClip> LoadOggFile(const std::string& path) {
    int    channels = 0;
    int    rate     = 0;
    short* decoded  = nullptr;
    const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &decoded);
    if (frames < 0 || decoded == nullptr || channels <= 0 || rate <= 0) {
        std::free(decoded);
        return nullptr;
    }
    auto clip        = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->channels   = std::min(channels, maxChannels);
    if (channels <= maxChannels) clip->samples.assign(decoded, decoded + static_cast<size_t>(frames) * channels);
    else MixDown(decoded, frames, channels, *clip);
    std::free(decoded);
    return clip;
}

}  // namespace engine
