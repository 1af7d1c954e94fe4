/*
 * Loads a WAV file through SDL and turns its sample format into interleaved int16 at the file's
 * own rate. LoadWavFile frees the buffer SDL allocated once ToClip has copied the samples out, so
 * the clip never points into SDL memory.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <SDL2/SDL.h>

namespace engine {

namespace {

constexpr int maxChannels = 2;

std::shared_ptr<AudioClip> ToClip(const SDL_AudioSpec& wav, const Uint8* data, Uint32 length) {
    const int    channels = std::min<int>(wav.channels, maxChannels);
    SDL_AudioCVT cvt;
    if (channels <= 0 || SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, channels, wav.freq) < 0)
        return nullptr;
    // SDL converts in place, so the buffer needs room for the largest intermediate stage, len_mult
    // times the input. Mono 8-bit to int16 doubles the data: 1000 bytes need at least 2000.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * std::max(cvt.len_mult, 1));
    std::memcpy(buffer.data(), data, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    // Only whole frames are kept: 10 bytes of stereo give 10 / 4 = 2 frames.
    const size_t frames = bytes / (sizeof(int16_t) * channels);

    auto clip        = std::make_shared<AudioClip>();
    clip->sampleRate = wav.freq;
    clip->channels   = channels;
    clip->samples.resize(frames * channels);
    std::memcpy(clip->samples.data(), buffer.data(), clip->samples.size() * sizeof(int16_t));
    return clip;
}

}  // namespace

std::shared_ptr<AudioClip> LoadWavFile(const std::string& path) {
    SDL_AudioSpec wav{};
    Uint8*        data   = nullptr;
    Uint32        length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &data, &length)) return nullptr;
    std::shared_ptr<AudioClip> clip = ToClip(wav, data, length);
    SDL_FreeWAV(data);
    return clip;
}

}  // namespace engine
