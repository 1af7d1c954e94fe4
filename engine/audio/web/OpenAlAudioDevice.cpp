#include "engine/audio/AudioDevice.h"

#include "engine/log/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

constexpr int outChannels = 2;
// Queued ahead of the speakers: enough to cover a frame of 50 ms (a slow or backgrounded tab) at
// 1024 frames each, which is also the latency a new sound has.
constexpr int queuedBuffers = 4;

struct Device {
    ALCdevice*                          device  = nullptr;
    ALCcontext*                         context = nullptr;
    ALuint                              source  = 0;
    std::array<ALuint, queuedBuffers>   buffers{};
    AudioDevice::Fill                   fill = nullptr;
    void*                               user = nullptr;
    int                                 rate = 0;
    int                                 frames = 0;
    std::vector<float>                  mixed;
    std::vector<int16_t>                samples;
};

Device& D() {
    static Device device;
    return device;
}

// Web Audio takes floats, but 16 bits is the format every OpenAL has.
void FillBuffer(Device& d, ALuint buffer) {
    d.fill(d.user, d.mixed.data(), d.frames);
    for (size_t i = 0; i < d.mixed.size(); ++i) {
        d.samples[i] = static_cast<int16_t>(std::clamp(d.mixed[i], -1.0f, 1.0f) * 32767.0f);
    }
    alBufferData(buffer, AL_FORMAT_STEREO16, d.samples.data(), static_cast<ALsizei>(d.samples.size() * sizeof(int16_t)),
                 d.rate);
    alSourceQueueBuffers(d.source, 1, &buffer);
}

}  // namespace

bool AudioDevice::Open(int wantedRate, int bufferFrames, Fill fill, void* user, int& rate) {
    Device& d = D();
    if (d.device != nullptr) Close();
    d.device = alcOpenDevice(nullptr);
    if (d.device != nullptr) d.context = alcCreateContext(d.device, nullptr);
    if (d.context == nullptr || alcMakeContextCurrent(d.context) == ALC_FALSE) {
        Log::Warning("audio", "no Web Audio context; sound is off");
        Close();
        return false;
    }
    ALCint deviceRate = 0;
    alcGetIntegerv(d.device, ALC_FREQUENCY, 1, &deviceRate);
    d.rate   = deviceRate > 0 ? deviceRate : wantedRate;  // the page's own rate: nothing is resampled
    d.frames = bufferFrames;
    d.fill   = fill;
    d.user   = user;
    d.mixed.assign(static_cast<size_t>(bufferFrames * outChannels), 0.0f);
    d.samples.assign(d.mixed.size(), 0);
    rate = d.rate;
    alGenSources(1, &d.source);
    alGenBuffers(queuedBuffers, d.buffers.data());
    for (ALuint buffer : d.buffers) FillBuffer(d, buffer);
    alSourcePlay(d.source);
    return true;
}

void AudioDevice::Close() {
    Device& d = D();
    if (d.source != 0) {
        alSourceStop(d.source);
        alDeleteSources(1, &d.source);
        alDeleteBuffers(queuedBuffers, d.buffers.data());
    }
    if (d.context != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(d.context);
    }
    if (d.device != nullptr) alcCloseDevice(d.device);
    d = Device{};
}

void AudioDevice::Lock() {}    // the fill function runs in Pump only
void AudioDevice::Unlock() {}

void AudioDevice::Pump() {
    Device& d = D();
    if (d.source == 0) return;
    ALint done = 0;
    alGetSourcei(d.source, AL_BUFFERS_PROCESSED, &done);
    for (ALint i = 0; i < done; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(d.source, 1, &buffer);
        FillBuffer(d, buffer);
    }
    // A queue that ran dry (the tab was in the background) stops the source: start it again.
    ALint state = 0;
    alGetSourcei(d.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(d.source);
}

}  // namespace engine
