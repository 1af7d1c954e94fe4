#pragma once

#include "engine/core/Component.h"
#include "engine/resources/Asset.h"

#include <memory>

namespace engine {

// Plays a clip for its scene object; it stops when the object goes inactive or is removed.
// The fields are read by the mixer once per frame: volume is clamped to 0..1 and pitch (the
// playback rate) to [minPitch, maxPitch] there. Changing the clip of a playing source stops it.
class AudioSource : public Component {
public:
    static constexpr float minPitch = 0.01f;
    static constexpr float maxPitch = 8.0f;

    std::shared_ptr<AudioClip> clip;
    bool  loop        = false;
    float volume      = 1.0f;
    float pitch       = 1.0f;
    bool  playOnAwake = false;  // plays when the component starts and whenever it is enabled again
    float panStereo   = 0.0f;   // -1 left .. 1 right, clamped by the mixer
    bool  panFromPosition = false;  // pan from where the object is on screen instead (AudioMixer::SetPanner)

    ~AudioSource() override;

    void  Play();               // (re)starts the clip from its beginning; ignored while inactive or without samples
    void  Stop();
    bool  isPlaying() const { return playing_; }
    float time() const;         // seconds into the clip

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioMixer;
    double position_ = 0.0;     // clip frames, as of the mixer's last Update
    bool   playing_  = false;
    bool   awake_    = false;   // Start has run, so playOnAwake applies to later enables
};

}  // namespace engine
