#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

// The browser build's WAV reader (there is no SDL to ask): integer PCM of 8 to 32 bits and 32-bit
// float, plain or WAVE_FORMAT_EXTENSIBLE, to int16 at the file's own rate. Files with more than two
// channels keep the first two (front left and right).
namespace engine {

namespace {

constexpr int      maxChannels      = 2;
constexpr uint16_t formatPcm        = 1;
constexpr uint16_t formatFloat      = 3;
constexpr uint16_t formatExtensible = 0xFFFE;

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct Format {
    uint16_t tag = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
};

// One sample scaled to int16; `p` points at its little-endian bytes.
int16_t Sample(const Format& f, const uint8_t* p) {
    if (f.tag == formatFloat) {
        float value = 0.0f;
        std::memcpy(&value, p, sizeof value);
        return static_cast<int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
    }
    switch (f.bits) {
    case 8: return static_cast<int16_t>((p[0] - 128) << 8);  // 8-bit WAV is unsigned
    case 16: return static_cast<int16_t>(Le16(p));
    case 24: return static_cast<int16_t>(Le16(p + 1));
    default: return static_cast<int16_t>(Le16(p + 2));  // 32
    }
}

bool Supported(const Format& f) {
    if (f.channels == 0 || f.rate == 0) return false;
    if (f.tag == formatFloat) return f.bits == 32;
    return f.tag == formatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
}

}  // namespace

std::shared_ptr<AudioClip> LoadWavFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return nullptr;
    Format         format;
    const uint8_t* data      = nullptr;
    size_t         dataBytes = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint8_t* chunk = bytes.data() + at;
        const size_t   size  = std::min<size_t>(Le32(chunk + 4), bytes.size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            format.tag      = Le16(chunk + 8);
            format.channels = Le16(chunk + 10);
            format.rate     = Le32(chunk + 12);
            format.bits     = Le16(chunk + 22);
            if (format.tag == formatExtensible && size >= 26) format.tag = Le16(chunk + 32);  // the sub-format's first two bytes
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data      = chunk + 8;
            dataBytes = size;
        }
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    if (data == nullptr || !Supported(format)) return nullptr;
    const size_t sampleBytes = format.bits / 8;
    const size_t frameBytes  = sampleBytes * format.channels;
    const size_t frames      = dataBytes / frameBytes;
    const int    channels    = std::min<int>(format.channels, maxChannels);

    auto clip        = std::make_shared<AudioClip>();
    clip->sampleRate = static_cast<int>(format.rate);
    clip->channels   = channels;
    clip->samples.resize(frames * static_cast<size_t>(channels));
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) clip->samples[f * channels + c] = Sample(format, data + f * frameBytes + c * sampleBytes);
    }
    return clip;
}

}  // namespace engine
