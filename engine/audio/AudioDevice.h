#pragma once

namespace engine {

// The sound output behind AudioMixer, one at a time: SDL's audio device on desktops, whose own thread
// calls the fill function, and OpenAL on Web Audio in browsers, which has no thread and is fed by Pump
// once a frame. Every call but the fill function's comes from the main thread.
class AudioDevice {
public:
    // Writes `frames` frames of interleaved stereo float samples to `out`.
    using Fill = void (*)(void* user, float* out, int frames);

    // False, after one warning in the log, when no device opens. `rate` is the device's frame rate.
    static bool Open(int wantedRate, int bufferFrames, Fill fill, void* user, int& rate);
    static void Close();
    static void Lock();    // the fill function does not run from Lock until Unlock
    static void Unlock();
    static void Pump();    // once a frame: a device without a thread of its own is topped up here
};

}  // namespace engine
