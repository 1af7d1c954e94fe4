/*
 * Plays sounds through a cache of entries held in the current context. Play and PlayClip find or
 * create the entry, make sure it has a source, give that source the clip and hand over to Start,
 * which sets name, loop and volume and starts it if effects are on. Vocoder adds a caption on top
 * of Play, and the fixed effects only choose a name and a volume. Purge empties the cache, and the
 * next access builds a new one.
 */
#include "audio/AUDIO.h"
#include "engine/context/Context.h"

#include "engine/log/Log.h"

#include "audio/VoiceLine.h"
#include "settings/SETTINGS.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"

#include <cstdio>

AudioSounds& AudioSounds::Get() { return engine::Context::Current().Get<AudioSounds>(); }


namespace {

// The numbered families: one of three names picked at random, so quick repeats overlap less.
std::string OneOfThree(const char* base, int firstDigit) {
    // With firstDigit 5 the names end in 5, 6 or 7.
    return base + std::to_string(engine::Random::Int(firstDigit, firstDigit + 2));
}

const std::string& PickOne(const std::vector<std::string>& lines) {
    // The list must not be empty, as there would be no element to return. The reference points
    // into the caller's list.
    return lines[static_cast<size_t>(engine::Random::IntBelow(0, static_cast<int>(lines.size())))];
}

}  // namespace

std::map<std::string, onesound>& AUDIO::sounds() {
    if (!_sounds) _sounds = std::make_unique<std::map<std::string, onesound>>();
    return *_sounds();
}

// An unknown key gets an empty entry. The reference stays good while other keys are added, but not
// past Purge.
onesound& AUDIO::Entry(const std::string& key) { return sounds()[key]; }

engine::AudioSource* AUDIO::EnsureSource(onesound& entry, const std::string& objectName) {
    // The Ref reads null once its object is gone, so a sound whose carrier was destroyed gets a
    // new object here.
    if (engine::AudioSource* source = entry.azz.Get()) return source;
    engine::Object* object = engine::CreateObject(objectName);
    engine::AudioSource* source = object->AddComponent<engine::AudioSource>();
    entry.azz = source;
    return source;
}

void AUDIO::Start(engine::AudioSource* source, const std::string& key, bool looping, float volSet) {
    engine::Object* object = source->GetObject();
    // Only a free-standing source survives scene loads; one that a caller attached to an object of its
    // own (a saucer's tune) lives and dies with that object.
    if (!object->parent()) engine::MarkSurviveSceneLoad(object);
    object->SetName("AUDIO:" + key);
    source->loop = looping;
    // Worked out at each start: a level of 0.5 and a volSet of 0.4 give 0.2.
    source->volume = SETTINGS::SFXVolume() * volSet;
    if (SETTINGS::EnableSFX()) source->Play();
}

engine::Object* AUDIO::Play(const std::string& s, bool looping, float volSet, float /*pitch*/) {
    onesound& entry = Entry(s);
    // Only a found clip is kept, so a missing one is looked up again at every play.
    if (!entry.ac) entry.ac = engine::Resources::Load<engine::AudioClip>(SoundFolder + s);
    NoteRequest(SoundFolder + s, entry.ac != nullptr);
    engine::AudioSource* source = EnsureSource(entry, "AUDIO:" + s);
    source->clip = entry.ac;
    Start(source, s, looping, volSet);
    return source->GetObject();
}

engine::Object* AUDIO::PlayClip(const std::shared_ptr<engine::AudioClip>& ac, bool looping, float volSet, float pitch) {
    if (!ac) return nullptr;  // a clip the scene never got plays nothing
    // The key is the clip's own name, without the folder that Play puts before its names.
    const std::string& key = ac->name();
    onesound& entry = Entry(key);
    entry.ac = ac;
    engine::AudioSource* source = EnsureSource(entry, "AudioSource:" + key);
    source->clip = entry.ac;
    source->pitch = pitch;
    Start(source, key, looping, volSet);
    return source->GetObject();
}

// The line's source also carries what it says, for the captions.
void AUDIO::Vocoder(const std::string& s) {
    engine::Object* source = Play(VocoderPrefix + s, false, 1.0f);
    if (!source) return;
    // A repeated line gets the same source object back, so its VoiceLine is restarted rather than
    // added twice.
    VoiceLine* line = source->GetComponent<VoiceLine>();
    if (!line) line = source->AddComponent<VoiceLine>();
    const onesound& entry = sounds()[VocoderPrefix + s];
    // Without a clip the length is 0, which Restart raises to its minimum, so the caption still
    // shows.
    line->Restart(s, entry.ac ? entry.ac->length() : 0.0f);
}

const std::vector<std::string>& AUDIO::NewWaveLines() {
    static const std::vector<std::string> lines{"advancing", "good_work", "keep_going", "keep_it_up",
                                                "mission_complete", "nice_work", "very_nice", "well_done"};
    return lines;
}

const std::vector<std::string>& AUDIO::GameOverLines() {
    static const std::vector<std::string> lines{"mission_terminated", "game_over", "navigation_error", "no",
                                                "terminated1", "the_humanity", "wipeout"};
    return lines;
}

void AUDIO::VocoderNewWave() { Vocoder(PickOne(NewWaveLines())); }
void AUDIO::VocoderGameOver() { Vocoder(PickOne(GameOverLines())); }

engine::Object* AUDIO::PlaySmallBoom() { return Play(OneOfThree("fx_akai_boom", 5)); }
engine::Object* AUDIO::PlayShortShot() { return Play(OneOfThree("shortshot", 1)); }

void AUDIO::PlaceAt(engine::Object* sourceObject, const glm::vec3& where) {
    if (!sourceObject) return;  // Play() gives null for a clip the scene never got
    sourceObject->transform().SetPosition(where);
    for (engine::AudioSource* source : sourceObject->GetComponents<engine::AudioSource>()) source->panFromPosition = true;
}
void AUDIO::PlayAccept() { Play("chirp1_minus15db", false, 0.4f); }
void AUDIO::PlayPhaze() { Play("fleet_ship_gun"); }
void AUDIO::PlayYouDie() { Play("boom_digital"); }
void AUDIO::PlayPlayerSpawnBegin() { Play("fx_hyperspacejump_trimmed"); }

void AUDIO::Purge() {
    if (_sounds)
        for (auto& [key, entry] : *_sounds())
            if (engine::AudioSource* source = entry.azz.Get()) {
                source->Stop();  // at once: removal itself waits for the end of the frame
                engine::Destroy(source->GetObject());
            }
    // Drops the whole map, clips included; references from Entry or sounds() are invalid from here
    // on.
    _sounds().reset();
}

namespace {
std::set<std::string>& Played() {
    // A local type is distinct in each function, so this Slot and the one in Missing are separate
    // context slots despite the shared name.
    struct Slot {
        std::set<std::string> played;
    };
    return engine::Context::Current().Get<Slot>().played;
}
std::set<std::string>& Missing() {
    struct Slot {
        std::set<std::string> missing;
    };
    return engine::Context::Current().Get<Slot>().missing;
}
}  // namespace

const std::set<std::string>& AUDIO::PlayedSounds() { return Played(); }
const std::set<std::string>& AUDIO::MissingSounds() { return Missing(); }

void AUDIO::NoteRequest(const std::string& path, bool found) {
    Played().insert(path);
    if (found) {
        Missing().erase(path);  // it came late
        return;
    }
    // insert reports false for a path already listed, which limits the warning to once until the
    // path is found and erased.
    if (!Missing().insert(path).second) return;
    engine::Log::Warning("AUDIO", "no sound \"" + path + "\"; it plays nothing");
}

