/*
 * Connects one SDL output device to a caller's fill function. Open stores the function and its
 * user pointer in the single Device, then starts SDL's thread, which reaches them through
 * Callback. A nonzero id marks the device as open; Close, Lock and Unlock do nothing without it. A
 * successful Open holds one reference on SDL's audio subsystem, which Close gives back.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/log/Log.h"

#include <cstdio>
#include <string>

#include <SDL2/SDL.h>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define SKARVERS_POSIX_STDERR 1
#endif

namespace engine {

namespace {

constexpr int outChannels = 2;

struct Device {
    SDL_AudioDeviceID  id   = 0;
    AudioDevice::Fill  fill = nullptr;
    void*              user = nullptr;
};

Device& D() {
    static Device device;
    return device;
}

// Without a sound card ALSA reports the failure on stderr in a dozen lines while SDL tries it;
// the one line of ReportNoDevice says the same, so the attempt runs with stderr pointed at /dev/null.
class QuietStderr {
public:
    QuietStderr() {
#ifdef SKARVERS_POSIX_STDERR
        // Text buffered so far goes out before the descriptor changes, or it would end up in
        // /dev/null.
        std::fflush(stderr);
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0) return;
        saved_ = dup(STDERR_FILENO);
        if (saved_ >= 0) dup2(null, STDERR_FILENO);
        close(null);
#endif
    }
    ~QuietStderr() {
#ifdef SKARVERS_POSIX_STDERR
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    // Stays -1 when open or dup fails; stderr was then never redirected and the destructor leaves
    // it alone.
    int saved_ = -1;
};

void Callback(void* userdata, Uint8* stream, int bytes) {
    const Device& d = *static_cast<Device*>(userdata);
    // A stereo float frame takes 8 bytes, so 8192 bytes ask for 1024 frames.
    d.fill(d.user, reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * outChannels));
}

void ReportNoDevice(const char* what) { Log::Warning("audio", std::string(what) + " (" + SDL_GetError() + "); sound is off"); }

}  // namespace

bool AudioDevice::Open(int wantedRate, int bufferFrames, Fill fill, void* user, int& rate) {
    Device& d = D();
    if (d.id != 0) Close();
    d.fill = fill;
    d.user = user;
    SDL_AudioSpec want{};
    want.freq     = wantedRate;
    want.format   = AUDIO_F32SYS;
    want.channels = outChannels;
    want.samples  = static_cast<Uint16>(bufferFrames);
    want.callback = Callback;
    want.userdata = &d;
    SDL_AudioSpec have{};
    bool          driver = false;
    {
        // The scope ends before ReportNoDevice, so stderr is restored by the time the warning is
        // logged.
        const QuietStderr quiet;
        driver = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        // Only the rate may differ from the request; SDL converts format and channels itself,
        // which lets Callback assume stereo floats.
        if (driver) d.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    if (d.id == 0) {
        ReportNoDevice(driver ? "no audio device" : "no audio driver");
        if (driver) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate = have.freq;  // before the device runs: the fill function reads it
    SDL_PauseAudioDevice(d.id, 0);
    return true;
}

void AudioDevice::Close() {
    Device& d = D();
    if (d.id == 0) return;
    // Waits for the audio thread to end, so the caller must not hold the device lock here.
    SDL_CloseAudioDevice(d.id);
    d.id = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Lock() {
    if (D().id != 0) SDL_LockAudioDevice(D().id);
}

void AudioDevice::Unlock() {
    if (D().id != 0) SDL_UnlockAudioDevice(D().id);
}

void AudioDevice::Pump() {}  // SDL's own thread asks for samples

}  // namespace engine
