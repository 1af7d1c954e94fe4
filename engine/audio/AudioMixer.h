#pragma once

namespace engine {

class AudioClip;
class AudioSource;
class MasterLimiter;

// The one mixer of the process. Sources register while they play. The device's thread sees only a
// copy of the voices, swapped in by Update under the device lock, so it never touches engine objects;
// the null mixer keeps the same timing, so a one-shot ends at the same moment with or without sound.
class AudioMixer {
public:
    static bool  OpenDevice();   // false: no device; the null mixer stays in charge
    static void  CloseDevice();
    static bool  HasDevice();
    static int   DeviceRate();   // output frames per second of the open device, 0 without one

    // Once per frame. Without a device it advances every playing source by the real frame time; with
    // one it takes the device's progress and hands over this frame's volumes, pitches, plays and stops.
    // Either way a source whose one-shot has ended stops here.
    static void  Update(float realDeltaSeconds);
    static float masterVolume();
    static void  SetMasterVolume(float volume);  // clamped to 0..1
    static int   PlayingCount();
    static void  Reset();        // stops and forgets every source; the device stays as it is

    // Where a source with `panFromPosition` sits left to right: its world position to -1 (left) .. 1
    // (right), asked once per frame; the layer that owns the view sets it. Unset, such sources stay centred.
    using Panner = float (*)(float x, float y, float z);
    static void  SetPanner(Panner panner);

    // One clip being played. position is in clip frames; finished is set by Mix at a one-shot's end.
    struct Voice {
        const AudioClip* clip;
        double position;
        float  volume;
        float  pitch;
        bool   loop;
        bool   finished;
        float  pan = 0.0f;  // -1 left only .. 0 both sides as recorded .. 1 right only
    };
    // Adds the voices into `out` (interleaved stereo float, `frames` frames at `outRate`, cleared
    // first), advancing each voice, then passes the sum through `limiter` (the device's stream has one)
    // or, without one, clamps it to [-1, 1]. Never allocates.
    static void Mix(Voice* voices, int voiceCount, float* out, int frames, int outRate, float masterVolume,
                    MasterLimiter* limiter = nullptr);

    // Loads ".ogg" (Vorbis) and ".wav" files under the resource roots as AudioClips (int16, channels and
    // rate kept); a clip is found by its path without the extension, whichever of the two it is.
    static void RegisterResourceLoaders();

private:
    friend class AudioSource;
    static void Play(AudioSource* source);    // (re)starts from the beginning
    static void Forget(AudioSource* source);  // the mixer holds no pointer to it afterwards
    static void Stopped(AudioSource* source);
};

}  // namespace engine
