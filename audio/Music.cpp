#include "audio/Music.h"
#include "engine/context/Context.h"

#include "audio/AUDIO.h"
#include "settings/SETTINGS.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

#include <cmath>

namespace {

struct Player {
    engine::Ref<engine::AudioSource> source;
    std::string track;
    int         nextGameTrack = 0;
    float       retryIn       = 0.0f;  // real seconds until a missing clip is looked for again
};

Player& P() {
    struct Slot {
        Player player;
    };
    return engine::Context::Current().Get<Slot>().player;
}

bool LoopOfTheSoundPlayerSounds() {
    for (const auto& [name, entry] : AUDIO::sounds())
        if (const engine::AudioSource* s = entry.azz.Get(); s && s->loop && s->isPlaying()) return true;
    return false;
}

engine::AudioSource* EnsureSource() {
    Player& p = P();
    if (engine::AudioSource* s = p.source.Get()) return s;
    engine::Object* object = engine::CreateObject("Music");
    engine::MarkSurviveSceneLoad(object);
    // The component sits on the music object itself, so Update runs for as long as the source
    // exists.
    object->AddComponent<Music>();
    engine::AudioSource* source = object->AddComponent<engine::AudioSource>();
    source->loop = true;
    p.source = source;
    return source;
}

}  // namespace

void Music::Play(const std::string& track) {
    Player& p = P();
    engine::AudioSource* source = EnsureSource();
    // With music off there is nothing to start for the same track; Update starts it once the level
    // is raised.
    if (p.track == track && (source->isPlaying() || !SETTINGS::EnableMusic())) return;
    p.track = track;
    source->clip = engine::Resources::Load<engine::AudioClip>(Folder + track);
    AUDIO::NoteRequest(Folder + track, source->clip != nullptr);
    source->volume = TargetVolume();
    if (SETTINGS::EnableMusic()) source->Play();
}

void Music::PlayNextGameTrack() {
    Player& p = P();
    constexpr int count = static_cast<int>(sizeof(GameTracks) / sizeof(GameTracks[0]));
    const char* track = GameTracks[p.nextGameTrack % count];
    // Wraps round: 0, 1, then 0 again. Stop leaves the turn alone, so the next game gets the other
    // track.
    p.nextGameTrack = (p.nextGameTrack + 1) % count;
    Play(track);
}

void Music::Stop() {
    Player& p = P();
    if (engine::AudioSource* s = p.source.Get()) s->Stop();
    // Update restarts a silent source while a track is named, so the name must be cleared for the
    // stop to last.
    p.track.clear();
}

const std::string& Music::current() { return P().track; }

float Music::volume() {
    const engine::AudioSource* s = P().source.Get();
    return s && s->isPlaying() ? s->volume : 0.0f;
}

float Music::TargetVolume() {
    if (!SETTINGS::EnableMusic() || engine::Time::TimeScale() <= 0.0f) return 0.0f;
    return SETTINGS::MusicVolume() * (LoopOfTheSoundPlayerSounds() ? DuckFactor : 1.0f);
}

void Music::Update() {
    engine::AudioSource* source = P().source.Get();
    if (!source || P().track.empty()) return;
    // A clip that was not there when asked for may come later (the browser's second package): look
    // again now and then, and the code below starts it as if the level had been raised.
    if (!source->clip && (P().retryIn -= engine::Time::UnscaledDeltaTime()) <= 0.0f) {
        P().retryIn = RetrySeconds;
        source->clip = engine::Resources::Load<engine::AudioClip>(Folder + P().track);
        if (source->clip) AUDIO::NoteRequest(Folder + P().track, true);
    }
    if (!SETTINGS::EnableMusic()) {
        if (source->isPlaying()) source->Stop();
        source->volume = 0.0f;
        return;
    }
    if (!source->isPlaying()) {  // the level was raised from OFF
        source->volume = 0.0f;
        source->Play();
    }
    // Real time: the fade out at a pause runs while the game clock stands.
    const float ease = 1.0f - std::exp(-engine::Time::UnscaledDeltaTime() / EaseSeconds * 3.0f);
    source->volume += (TargetVolume() - source->volume) * ease;
}
