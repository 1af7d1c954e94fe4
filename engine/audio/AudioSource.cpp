/*
 * Passes play and stop requests on to the mixer, which sets playing_ and position_ on this source
 * in turn.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"

namespace engine {

AudioSource::~AudioSource() { AudioMixer::Forget(this); }

void AudioSource::Play() {
    if (GetObject() && !isActiveAndEnabled()) return;
    AudioMixer::Play(this);
}

void AudioSource::Stop() { AudioMixer::Forget(this); }

float AudioSource::time() const {
    return clip && clip->sampleRate > 0 ? static_cast<float>(position_ / clip->sampleRate) : 0.0f;
}

void AudioSource::Start() {
    awake_ = true;
    if (playOnAwake) Play();
}

// An enable that comes before Start plays nothing, so playOnAwake does not start the clip twice.
void AudioSource::OnEnable() {
    if (awake_ && playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
