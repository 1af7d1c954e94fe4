/*
 * Plays sounds by name and by clip and checks the cache behind them: one entry per name, each with
 * an object that carries an AudioSource. The fixture registers made-up clips under the names the
 * tests need, so the loading path runs without sound files. A play finds or creates the entry,
 * sets clip, loop and volume on its source and restarts it; the tests then read the source back
 * through the returned object or the cache. Scene loads, destroyed objects and a purge each take
 * sources away, and the tests check that the next play copes. Frames are run where a removal has
 * to take effect.
 */
#include "audio/AUDIO.h"
#include "audio/uisounds.h"
#include "settings/SETTINGS.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "fixture/EngineFixture.h"
#include "varpod/ShippedVarpods.h"

#include <algorithm>
#include <set>

namespace {

// The name matters as much as the samples: PlayClip files a clip under its own name, so two clips
// made with the same name share one cache entry.
std::shared_ptr<engine::AudioClip> MakeClip(const std::string& name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->samples.assign(44100, 100);  // a second of sound
    clip->SetName(name);
    return clip;
}

// Level 3 leaves volumes unscaled, so tests that don't set a level can compare a source's volume
// directly with the number passed to the play.
class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseShippedVarpods();
        for (const char* name : {"laser", "loop05a", "chirp1_minus15db", "pickup1"}) Provide(name);
        for (const std::string& line : AUDIO::NewWaveLines()) Provide(AUDIO::VocoderPrefix + line);
        for (const std::string& line : AUDIO::GameOverLines()) Provide(AUDIO::VocoderPrefix + line);
        SETTINGS::SetSFXValue(3);
    }
    static void Provide(const std::string& name) {
        // The loader is kept and called later, after Provide has returned, so it must capture the
        // name by value; a reference would dangle.
        engine::Resources::Register(AUDIO::SoundFolder + name, [name] { return MakeClip(name); });
    }
    static engine::AudioSource* SourceOf(engine::Object* object) { return object->GetComponent<engine::AudioSource>(); }
};

TEST_F(AudioTest, PlayLoadsTheClipAndPlaysItAtTheSoundLevel) {
    struct Case { int level; float volume; bool playing; };
    // The four levels scale a full volume to 0, 0.1, 0.3 and 1. Level 0 is the odd one: object,
    // clip and volume are set as usual, but the source does not play.
    for (const Case& c : {Case{0, 0.0f, false}, Case{1, 0.1f, true}, Case{2, 0.3f, true}, Case{3, 1.0f, true}}) {
        SETTINGS::SetSFXValue(c.level);
        engine::Object* object = AUDIO::Play("laser");
        ASSERT_NE(object, nullptr) << "the source is set up even when silent";
        engine::AudioSource* source = SourceOf(object);
        ASSERT_NE(source->clip, nullptr);
        EXPECT_EQ(source->clip->name(), "laser");
        EXPECT_FLOAT_EQ(source->volume, c.volume) << "level " << c.level;
        EXPECT_EQ(source->isPlaying(), c.playing);
        EXPECT_EQ(object->name(), "AUDIO:laser");
        // The next round gets the same source back, so it is stopped here; otherwise its isPlaying
        // could be left over from this round.
        source->Stop();
    }
}

TEST_F(AudioTest, NamedEffectsScaleTheirOwnVolume) {
    // Level 1 turns a full volume into 0.1, so the 0.04 below is what an own volume of 0.4 gives.
    SETTINGS::SetSFXValue(1);
    AUDIO::PlayAccept();
    EXPECT_FLOAT_EQ(SourceOf(AUDIO::sounds().at("chirp1_minus15db").object())->volume, 0.04f);
}

TEST_F(AudioTest, OneSourcePerNameRestartedOnEveryPlay) {
    engine::Object* first = AUDIO::Play("laser");
    // Lets the source move on from its start; without these frames a time of 0 after the second
    // play would prove nothing.
    RunFrames(10);
    engine::Object* second = AUDIO::Play("laser");
    EXPECT_EQ(first, second);
    EXPECT_TRUE(SourceOf(second)->isPlaying());
    EXPECT_FLOAT_EQ(SourceOf(second)->time(), 0.0f) << "from the beginning";
    EXPECT_EQ(AUDIO::sounds().size(), 1u);
}

TEST_F(AudioTest, ARemovedSourceIsReplacedAtTheNextPlay) {
    // Held as an ObjectRef, which can still be asked whether its object exists once that is
    // destroyed; a raw pointer could not.
    engine::ObjectRef first = AUDIO::Play("laser");
    engine::Destroy(first.Get());
    RunFrames(1);
    ASSERT_FALSE(first);
    engine::Object* second = AUDIO::Play("laser");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(SourceOf(second)->isPlaying());
}

TEST_F(AudioTest, FreeSourcesSurviveSceneLoadsButAttachedOnesDieWithTheirObject) {
    // The scene builds nothing, so whatever is alive after a load has survived it.
    engine::SceneManager::Register("audio_test_scene", [] {});
    LoadScene("audio_test_scene");
    engine::ObjectRef free = AUDIO::Play("laser");
    engine::Object* saucer = engine::CreateObject("saucer");
    engine::ObjectRef tune = AUDIO::Play("loop05a", true, 0.3f);
    // The saucer belongs to the scene and goes with it, taking its child along, although the cache
    // still has an entry for the tune. The next play must notice that and set up a new source.
    tune->SetParent(saucer, false);
    LoadScene("audio_test_scene");
    EXPECT_TRUE(free);
    EXPECT_FALSE(tune);
    engine::Object* again = AUDIO::Play("loop05a", true, 0.3f);
    EXPECT_TRUE(SourceOf(again)->loop);
    EXPECT_FLOAT_EQ(SourceOf(again)->volume, 0.3f);
}

TEST_F(AudioTest, PlayClipSharesTheEntryOfItsNameAndSetsThePitch) {
    engine::Object* byName = AUDIO::Play("laser");
    // A different clip object under a name already in the cache: the source is shared, but its
    // clip is replaced.
    const auto other = MakeClip("laser");
    engine::Object* byClip = AUDIO::PlayClip(other, false, 0.5f, 1.5f);
    EXPECT_EQ(byName, byClip);
    EXPECT_EQ(SourceOf(byClip)->clip, other);
    EXPECT_FLOAT_EQ(SourceOf(byClip)->pitch, 1.5f);
    EXPECT_FLOAT_EQ(SourceOf(byClip)->volume, 0.5f);
    EXPECT_EQ(AUDIO::sounds().size(), 1u);

    engine::Object* fresh = AUDIO::PlayClip(MakeClip("menu_tick"), false, 0.2f, 1.0f);
    EXPECT_EQ(fresh->name(), "AUDIO:menu_tick");
    EXPECT_EQ(AUDIO::PlayClip(nullptr), nullptr) << "no clip, nothing to play";
}

TEST_F(AudioTest, PurgeStopsEverythingAndStartsAFreshCache) {
    engine::ObjectRef loop = AUDIO::Play("loop05a", true, 0.3f);
    engine::AudioSource* source = SourceOf(loop.Get());
    AUDIO::Purge();
    // The raw pointer may be read only before the next frame, because the purged object is gone
    // once that frame has run.
    EXPECT_FALSE(source->isPlaying()) << "stopped at once";
    EXPECT_TRUE(AUDIO::sounds().empty());
    RunFrames(1);
    EXPECT_FALSE(loop);
    engine::Object* again = AUDIO::Play("loop05a", true, 0.3f);
    EXPECT_NE(engine::ObjectRef(again), loop);
}

TEST_F(AudioTest, AMissingSoundSetsUpASilentSource) {
    engine::Object* object = AUDIO::Play("no_such_sound");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(SourceOf(object)->clip, nullptr);
    EXPECT_FALSE(SourceOf(object)->isPlaying());
    // Capturing starts after the first play, whose report is expected. What follows must be
    // silent: a repeated miss and a sound that loads.
    testing::internal::CaptureStderr();
    AUDIO::Play("no_such_sound");
    AUDIO::Play("laser");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "reported once, at the first play";
    EXPECT_EQ(AUDIO::MissingSounds(), std::set<std::string>{"Sounds/no_such_sound"});
    EXPECT_EQ(AUDIO::PlayedSounds(), (std::set<std::string>{"Sounds/laser", "Sounds/no_such_sound"}));
}

TEST_F(AudioTest, VoiceLinesComeOnlyFromTheirLists) {
    // Enough rounds that a line left out by chance is next to impossible: with even picks, one of
    // eight is missed 200 times with a probability of about 3 in a million million.
    for (int i = 0; i < 200; ++i) {
        AUDIO::VocoderNewWave();
        AUDIO::VocoderGameOver();
    }
    std::set<std::string> heard;
    for (const auto& [name, entry] : AUDIO::sounds()) heard.insert(name);
    std::set<std::string> allowed;
    for (const std::string& line : AUDIO::NewWaveLines()) allowed.insert(AUDIO::VocoderPrefix + line);
    for (const std::string& line : AUDIO::GameOverLines()) allowed.insert(AUDIO::VocoderPrefix + line);
    EXPECT_EQ(heard, allowed) << "every line, and nothing else";
    EXPECT_EQ(AUDIO::NewWaveLines().size(), 8u);
    EXPECT_EQ(AUDIO::GameOverLines().size(), 7u);
}

TEST_F(AudioTest, NumberedFamiliesPickOneOfThree) {
    // No clips are registered by this fixture for these names; only the cache's keys are read, and
    // they show which variants were picked.
    for (int i = 0; i < 100; ++i) {
        AUDIO::PlayShortShot();
        AUDIO::PlaySmallBoom();
    }
    std::set<std::string> heard;
    for (const auto& [name, entry] : AUDIO::sounds()) heard.insert(name);
    EXPECT_EQ(heard, (std::set<std::string>{"shortshot1", "shortshot2", "shortshot3", "fx_akai_boom5", "fx_akai_boom6",
                                            "fx_akai_boom7"}));
}

TEST_F(AudioTest, AOneSoundWithAPathHasASourceOfItsOwn) {
    Provide("engine_rumble_3");
    // The constructor takes the full path, while Provide above put the folder in front of the bare
    // name; both mean the same resource.
    onesound engine_sound("Sounds/engine_rumble_3");
    ASSERT_NE(engine_sound.object(), nullptr);
    EXPECT_EQ(engine_sound.object()->name(), "onesound:Sounds/engine_rumble_3");
    ASSERT_NE(engine_sound.ac, nullptr);
    EXPECT_EQ(engine_sound.azz->clip, engine_sound.ac);
    EXPECT_TRUE(AUDIO::sounds().empty()) << "not part of the cache";
}

TEST_F(AudioTest, MenuClipsPlayAtTheirFixedVolumes) {
    uisounds* ui = engine::CreateObject("menu")->AddComponent<uisounds>();
    // The clip names given here become the cache keys by which the sources are looked up below.
    ui->ac_MoveCursor = MakeClip("move");
    ui->ac_EndCursor = MakeClip("end");
    ui->ac_Accept = MakeClip("accept");
    ui->PlayMoveCursor();
    ui->PlayEndCursor();
    ui->PlayAccept();
    EXPECT_FLOAT_EQ(SourceOf(AUDIO::sounds().at("move").object())->volume, 0.2f);
    EXPECT_FLOAT_EQ(SourceOf(AUDIO::sounds().at("end").object())->volume, 0.075f);
    EXPECT_FLOAT_EQ(SourceOf(AUDIO::sounds().at("accept").object())->volume, 0.03f);
}

}  // namespace
