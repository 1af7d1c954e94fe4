#include "engine/audio/AudioMixer.h"
#include "engine/context/Context.h"

#include "engine/log/Log.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MasterLimiter.h"
#include "engine/audio/OggFile.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Object.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace engine {

namespace {

using Voice = AudioMixer::Voice;

constexpr int    requestedRate  = 48000;
constexpr int    outChannels    = 2;
constexpr int    deviceFrames   = 1024;  // about 21 ms at 48 kHz: short enough for shots, long enough for slow machines
constexpr float  int16Scale     = 1.0f / 32768.0f;

// One playing source as the main thread sees it.
struct Entry {
    AudioSource*               source;   // null once stopped; the entry goes at the next Update
    std::shared_ptr<AudioClip> clip;     // keeps the samples alive while the device reads them
    Voice                      voice;
    bool                       restart;  // played again since the device last saw this voice
};

struct Mixer {
    std::vector<Entry> entries;
    size_t synced = 0;  // entries [0, synced) match deviceVoices one to one
    float  master = 1.0f;
    bool   device = false;  // open
    // Read by the device's fill function: written only under the device lock.
    int                rate = 0;
    std::vector<Voice> deviceVoices;
    float              deviceMaster = 1.0f;
    MasterLimiter      limiter;  // the callback's alone
    AudioMixer::Panner panner = nullptr;  // main thread only

    Mixer() = default;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;
    // The run's context goes: the device stops reading this mixer first.
    ~Mixer() {
        if (device) AudioDevice::Close();
    }
};

// The run's: the device reads it until it is closed, at the latest when the run's context goes.
Mixer& M() {
    return Context::Current().Get<Mixer>();
}

class DeviceLock {
public:
    explicit DeviceLock(bool device) : device_(device) { if (device_) AudioDevice::Lock(); }
    ~DeviceLock() { if (device_) AudioDevice::Unlock(); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    bool device_;
};

// NaN-safe clamps: a NaN setting must not reach the sample index arithmetic.
float Clamped(float value, float low, float high) { return value >= low ? std::min(value, high) : low; }
float ClampVolume(float volume) { return Clamped(volume, 0.0f, 1.0f); }
float ClampPitch(float pitch) { return Clamped(pitch, AudioSource::minPitch, AudioSource::maxPitch); }

bool Playable(const AudioClip* clip) {
    return clip && clip->sampleRate > 0 && clip->channels > 0 && clip->samples.size() >= static_cast<size_t>(clip->channels);
}

int64_t FrameCount(const AudioClip& clip) { return static_cast<int64_t>(clip.samples.size() / clip.channels); }

// A position at or past the end wraps for a loop; a one-shot finishes exactly at its last frame.
void EndOrWrap(Voice& v, int64_t frames) {
    if (!(v.position >= 0.0)) v.position = 0.0;
    if (v.position < static_cast<double>(frames)) return;
    if (v.loop) {
        v.position = std::fmod(v.position, static_cast<double>(frames));
    } else {
        v.position = static_cast<double>(frames);
        v.finished = true;
    }
}

float SampleAt(const int16_t* samples, int64_t frame, int channels, int channel) {
    return frame < 0 ? 0.0f : samples[frame * channels + channel];
}

void MixVoice(Voice& v, float* out, int frames, int outRate, float master) {
    if (v.finished) return;
    if (!Playable(v.clip)) {
        v.finished = true;
        return;
    }
    const AudioClip& clip = *v.clip;
    const int      channels = clip.channels;
    const int      right    = channels > 1 ? 1 : 0;  // mono feeds both sides
    const int16_t* samples  = clip.samples.data();
    const int64_t  length   = FrameCount(clip);
    const double   step     = static_cast<double>(clip.sampleRate) * ClampPitch(v.pitch) / outRate;
    const float    gain     = ClampVolume(v.volume) * ClampVolume(master) * int16Scale;
    const float    pan      = Clamped(v.pan, -1.0f, 1.0f);
    const float    sideGain[outChannels] = {gain * std::min(1.0f, 1.0f - pan), gain * std::min(1.0f, 1.0f + pan)};
    EndOrWrap(v, length);
    for (int f = 0; f < frames && !v.finished; ++f) {
        const int64_t i0 = static_cast<int64_t>(v.position);
        // The frame after the last is the first again for a loop, silence for a one-shot.
        const int64_t i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : -1);
        const float   t  = static_cast<float>(v.position - static_cast<double>(i0));
        for (int side = 0; side < outChannels; ++side) {
            const int   channel = side == 0 ? 0 : right;
            const float a       = SampleAt(samples, i0, channels, channel);
            const float b       = SampleAt(samples, i1, channels, channel);
            out[f * outChannels + side] += sideGain[side] * (a + (b - a) * t);
        }
        v.position += step;
        EndOrWrap(v, length);
    }
}

void AdvanceBySeconds(Voice& v, double seconds) {
    if (v.finished || seconds <= 0.0) return;
    v.position += seconds * v.clip->sampleRate * ClampPitch(v.pitch);
    EndOrWrap(v, FrameCount(*v.clip));
}

float PanOf(const Mixer& m, const AudioSource& s) {
    if (!s.panFromPosition) return Clamped(s.panStereo, -1.0f, 1.0f);
    if (!m.panner || !s.GetObject()) return 0.0f;
    const glm::vec3 p = s.GetObject()->transform().position();
    return Clamped(m.panner(p.x, p.y, p.z), -1.0f, 1.0f);
}

void ApplySettings(const Mixer& m, Entry& e) {
    const AudioSource& s = *e.source;
    e.voice.pan    = PanOf(m, s);
    e.voice.volume = ClampVolume(s.volume);
    e.voice.pitch  = ClampPitch(s.pitch);
    e.voice.loop   = s.loop;
    if (e.restart) {
        e.voice.position = 0.0;
        e.voice.finished = false;
        e.restart        = false;
    }
}

// Takes over what the callback did since the last sync. Call under the device lock.
void ReadBack(Mixer& m) {
    for (size_t i = 0; i < m.synced; ++i) {
        Entry& e = m.entries[i];
        if (e.restart) continue;
        e.voice.position = m.deviceVoices[i].position;
        e.voice.finished = m.deviceVoices[i].finished;
    }
}

// Hands the current voices to the callback. Call under the device lock.
void Publish(Mixer& m) {
    m.deviceVoices.resize(m.entries.size());
    for (size_t i = 0; i < m.entries.size(); ++i) m.deviceVoices[i] = m.entries[i].voice;
    m.synced       = m.entries.size();
    m.deviceMaster = m.master;
}

void Prune(Mixer& m) {
    m.entries.erase(std::remove_if(m.entries.begin(), m.entries.end(), [](const Entry& e) { return !e.source; }),
                    m.entries.end());
}

Entry* EntryOf(Mixer& m, const AudioSource* source) {
    for (Entry& e : m.entries)
        if (e.source == source) return &e;
    return nullptr;
}

void Fill(void* user, float* out, int frames) {
    Mixer& m = *static_cast<Mixer*>(user);
    AudioMixer::Mix(m.deviceVoices.data(), static_cast<int>(m.deviceVoices.size()), out, frames, m.rate, m.deviceMaster,
                    &m.limiter);
}

}  // namespace

void AudioMixer::Mix(Voice* voices, int voiceCount, float* out, int frames, int outRate, float masterVolume,
                     MasterLimiter* limiter) {
    if (frames <= 0) return;
    const int values = frames * outChannels;
    std::fill(out, out + values, 0.0f);
    if (outRate <= 0) return;
    for (int i = 0; i < voiceCount; ++i) MixVoice(voices[i], out, frames, outRate, masterVolume);
    if (limiter) {
        limiter->Process(out, frames, outRate);
        return;
    }
    for (int i = 0; i < values; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

bool AudioMixer::OpenDevice() {
    Mixer& m = M();
    if (m.device) return true;
    // The device starts filling at once, so what it reads is made ready first.
    m.deviceVoices.clear();
    m.synced = 0;
    if (!AudioDevice::Open(requestedRate, deviceFrames, Fill, &m, m.rate)) {
        m.rate = 0;
        return false;
    }
    m.device = true;
    return true;
}

void AudioMixer::CloseDevice() {
    Mixer& m = M();
    if (!m.device) return;
    {
        const DeviceLock lock(m.device);
        ReadBack(m);  // the null mixer carries on from where the device was
    }
    AudioDevice::Close();
    m.device = false;
    m.rate   = 0;
    m.synced = 0;
    m.deviceVoices.clear();
}

bool AudioMixer::HasDevice() { return M().device; }
int  AudioMixer::DeviceRate() { return M().rate; }

void AudioMixer::Update(float realDeltaSeconds) {
    Mixer& m = M();
    if (m.device) AudioDevice::Pump();  // mixes last frame's voices where the device has no thread
    const DeviceLock lock(m.device);
    if (m.device) ReadBack(m);
    const double seconds = m.device ? 0.0 : realDeltaSeconds;
    for (Entry& e : m.entries) {
        if (!e.source) continue;
        if (e.source->clip != e.clip) {
            Stopped(e.source);
            e.source = nullptr;
            continue;
        }
        ApplySettings(m, e);
        AdvanceBySeconds(e.voice, seconds);
        if (e.voice.finished) {
            Stopped(e.source);
            e.source = nullptr;
        } else {
            e.source->position_ = e.voice.position;
        }
    }
    Prune(m);
    if (m.device) Publish(m);
}

void AudioMixer::SetPanner(Panner panner) { M().panner = panner; }  // read on the main thread only

float AudioMixer::masterVolume() { return M().master; }
void  AudioMixer::SetMasterVolume(float volume) { M().master = ClampVolume(volume); }

int AudioMixer::PlayingCount() {
    const auto& entries = M().entries;
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.source != nullptr; }));
}

void AudioMixer::Reset() {
    Mixer&           m = M();
    const DeviceLock lock(m.device);
    for (Entry& e : m.entries)
        if (e.source) Stopped(e.source);
    m.entries.clear();
    m.deviceVoices.clear();
    m.synced       = 0;
    m.master       = 1.0f;
    m.deviceMaster = 1.0f;
    m.limiter.Reset();
}

void AudioMixer::RegisterResourceLoaders() {
    Resources::AddFileLoader("wav", [](const std::string& file) -> std::shared_ptr<Asset> { return LoadWavFile(file); });
    Resources::AddFileLoader("ogg", [](const std::string& file) -> std::shared_ptr<Asset> { return LoadOggFile(file); });
}

void AudioMixer::Play(AudioSource* source) {
    Mixer& m     = M();
    Entry* entry = EntryOf(m, source);
    if (!Playable(source->clip.get())) {
        Forget(source);
        return;
    }
    if (entry && entry->clip == source->clip) {
        entry->restart = true;
    } else {
        if (entry) entry->source = nullptr;
        const Voice voice{source->clip.get(), 0.0, ClampVolume(source->volume), ClampPitch(source->pitch), source->loop, false,
                          PanOf(m, *source)};
        m.entries.push_back(Entry{source, source->clip, voice, true});
    }
    source->playing_  = true;
    source->position_ = 0.0;
}

void AudioMixer::Forget(AudioSource* source) {
    if (Entry* entry = EntryOf(M(), source)) entry->source = nullptr;
    Stopped(source);
}

void AudioMixer::Stopped(AudioSource* source) {
    source->playing_  = false;
    source->position_ = 0.0;
}

}  // namespace engine
