#pragma once

#include "engine/core/Ref.h"
#include "varpod/VPBound.h"

#include <vector>

namespace engine { class AudioSource; }

// The audio family acts on the audio sources of its object and its children, gathered each time the
// member becomes active. A source's "volume at activation" is its volume when a member first gathered
// it: a later activation does not take the member's own last setting for the source's own level.
class VPAudioBound : public VPBound {
public:
    using VPBound::VPBound;

protected:
    struct Source {
        engine::Ref<engine::AudioSource> source;
        float initialVolume = 1.0f;
    };
    void Gather() override;
    template <class Fn> void ForEachSource(Fn&& fn) {
        for (Source& s : sources_)
            if (engine::AudioSource* a = s.source.Get()) fn(*a, s.initialVolume);
    }
    void SetVolumes(float volume, bool disregardInitial);  // volume x each source's initial volume, or volume
    std::vector<Source> sources_;
};

// Plays on each notification: RANDOM one source at random, SEQUENCE the next in order, ALLATONCE
// every source, SHUFFLE the next of a shuffled order, shuffled again whenever it wraps and each time
// the member becomes active.
class VPAudioPlay : public VPAudioBound {
public:
    enum PlayStrategy { RANDOM = 0, SEQUENCE = 1, ALLATONCE = 2, SHUFFLE = 3 };

    using VPAudioBound::VPAudioBound;
    PlayStrategy Strategy = RANDOM;

protected:
    unsigned appliesAt() const override { return OnEvent; }
    void Gather() override;
    void Changed(Varpod&) override;

private:
    void Shuffle();
    std::vector<size_t> order_;  // play order of the sources: identity, or shuffled
    size_t lastPlayed_ = 0;
};

// Stops every source on each notification.
class VPAudioStop : public VPAudioBound {
public:
    using VPAudioBound::VPAudioBound;

protected:
    unsigned appliesAt() const override { return OnEvent; }
    void Changed(Varpod&) override;
};

// Every source's pitch = fValue; at start and on changes.
class VPAudioPitch : public VPAudioBound {
public:
    using VPAudioBound::VPAudioBound;

protected:
    unsigned appliesAt() const override { return OnStartApply; }
    void Apply() override;
};

// Every source loops exactly when true; at start and on changes.
class VPAudioSetLoop : public VPAudioBound {
public:
    using VPAudioBound::VPAudioBound;

protected:
    unsigned appliesAt() const override { return OnStartApply; }
    void Apply() override;
};

// Every source's volume = fValue x its volume at activation (fValue alone with
// DisregardInitialVolume); at start and on changes.
class VPAudioVolume : public VPAudioBound {
public:
    using VPAudioBound::VPAudioBound;
    bool DisregardInitialVolume = false;

protected:
    unsigned appliesAt() const override { return OnStartApply; }
    void Apply() override;
};

// The same volume, reached over time: at start it jumps to fValue; after that each change sets a new
// goal that the volume moves to at FadeUpRate or FadeDownRate per second of frame time (at once for a
// rate <= 0).
class VPAudioVolumeOverTime : public VPAudioBound {
public:
    using VPAudioBound::VPAudioBound;
    float FadeUpRate   = 0.0f;
    float FadeDownRate = 2.0f;
    bool  DisregardInitialVolume = false;

    float current() const { return current_; }

    void Start() override;
    void Update() override;

protected:
    unsigned appliesAt() const override { return OnEvent; }
    void Changed(Varpod& changed) override;

private:
    float desired_ = 0.0f;
    float current_ = 0.0f;
};
