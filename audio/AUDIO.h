#pragma once

#include "engine/context/Context.h"
#include "audio/onesound.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Object;
class AudioClip;
}  // namespace engine

// The run's sounds by key (a slot of the current context).
struct AudioSounds {
    static AudioSounds& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<AudioSounds, Member>;

    std::unique_ptr<std::map<std::string, onesound>> _sounds{};
};

// The game's sound player. Sounds are played by name (a clip loaded on demand from "Sounds/" + name) or
// by clip; each name has exactly one source, reused on every later play, so replaying a name that is
// still sounding restarts it. Every volume is scaled by the sound-effects level. A missing sound sets up
// its source and plays nothing.
class AUDIO {
public:
    static constexpr const char* SoundFolder  = "Sounds/";
    static constexpr const char* VocoderPrefix = "vocoder/vocoder_";

    static std::map<std::string, onesound>& sounds();  // created empty on first access

    // Both return the object that carries the source (callers may attach it to a moving object).
    static engine::Object* Play(const std::string& s, bool looping = false, float volSet = 1.0f, float pitch = 1.0f);
    static engine::Object* PlayClip(const std::shared_ptr<engine::AudioClip>& ac, bool looping = false,
                                    float volSet = 1.0f, float pitch = 1.0f);

    static void Vocoder(const std::string& s);
    static void VocoderNewWave();
    static void VocoderGameOver();

    // Return the source's object, so that a world sound can be placed (PlaceAt).
    static engine::Object* PlaySmallBoom();
    static engine::Object* PlayShortShot();
    static void PlayAccept();
    static void PlayPhaze();
    static void PlayYouDie();
    static void PlayPlayerSpawnBegin();
    static void PlayInvalid() {}

    // Puts a sound's source object at `where` in the world and pans it from there each frame, by the
    // place on screen (the view's layer tells the mixer how); a null object is ignored.
    static void PlaceAt(engine::Object* sourceObject, const glm::vec3& where);

    static void Purge();  // stops and removes every cached source and forgets the cache

    // Every sound path asked for in this process, and those of them that had no clip when last asked
    // for (each reported once on stderr): what a session really played, for the run summary.
    static const std::set<std::string>& PlayedSounds();
    static const std::set<std::string>& MissingSounds();
    static void NoteRequest(const std::string& path, bool found);

    // The voice-line tables, for callers that show or test them.
    static const std::vector<std::string>& NewWaveLines();
    static const std::vector<std::string>& GameOverLines();


private:
    static onesound& Entry(const std::string& key);
    static engine::AudioSource* EnsureSource(onesound& entry, const std::string& objectName);
    static void Start(engine::AudioSource* source, const std::string& key, bool looping, float volSet);

    static constexpr AudioSounds::Field<&AudioSounds::_sounds> _sounds{};
};
