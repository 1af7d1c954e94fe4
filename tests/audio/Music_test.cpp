/*
 * Checks which track the music player holds and how loud it is as the music level, a saucer tune,
 * the game clock and late files change. Volume rises and ducks over time, so the tests run a
 * second or two before comparing it. Playing and settling are separate: Play names the track, and
 * the frames that follow bring it to its volume.
 */
#include "audio/AUDIO.h"
#include "audio/Music.h"
#include "settings/SETTINGS.h"

#include "engine/audio/AudioMixer.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "engine/resources/Resources.h"
#include "fixture/EngineFixture.h"
#include "support/TempDir.h"
#include "varpod/ShippedVarpods.h"

#include <cstdlib>
#include <filesystem>

namespace {

class MusicTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseShippedVarpods();
        engine::AudioMixer::RegisterResourceLoaders();
        SETTINGS::SetSFXValue(3);
    }
    // Puts the clock back to normal speed even if a test ended early with it stopped, and does so
    // before the base class takes its part down.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        EngineTest::TearDown();
    }
};

TEST_F(MusicTest, TheLevelHasItsOwnKeyAndStartsAtMedium) {
    EXPECT_FALSE(engine::Prefs::HasKey(SETTINGS::s_MusicLevel));
    EXPECT_EQ(SETTINGS::MusicLevel(), "MED");
    // The first step goes from the default to 3 and stores it under the key; the second wraps
    // round to OFF, which is 0.
    SETTINGS::CycleMusicLevel();
    EXPECT_EQ(engine::Prefs::GetInt(SETTINGS::s_MusicLevel), 3);
    EXPECT_EQ(SETTINGS::SFXValue(), 3) << "the sound level is its own";
    SETTINGS::CycleMusicLevel();
    EXPECT_EQ(SETTINGS::MusicLevel(), "OFF");
    SETTINGS::SetSFXValue(1);
    EXPECT_EQ(SETTINGS::MusicValue(), 0);
    // A value out of range reads as the default; it is not clamped to the highest level, 3.
    engine::Prefs::SetInt(SETTINGS::s_MusicLevel, 17);  // a damaged store
    EXPECT_EQ(SETTINGS::MusicValue(), SETTINGS::MusicDefaultLevel);
}

TEST_F(MusicTest, OffMeansSilentAndRaisingTheLevelStartsTheTrackAgain) {
    SETTINGS::SetMusicValue(0);
    Music::Play(Music::MenuTrack);
    RunSeconds(1.0f);
    EXPECT_EQ(Music::volume(), 0.0f);
    EXPECT_EQ(engine::AudioMixer::PlayingCount(), 0);

    // There is no second Play here: the track chosen while the music was off is remembered and
    // starts by itself.
    SETTINGS::SetMusicValue(3);
    RunSeconds(2.0f);
    EXPECT_NEAR(Music::volume(), 1.0f, 0.01f);
    SETTINGS::SetMusicValue(0);
    // One frame is enough, since switching off does not fade the way raising the level does.
    RunFrames(1);
    EXPECT_EQ(Music::volume(), 0.0f);
    EXPECT_EQ(engine::AudioMixer::PlayingCount(), 0) << "stopped, not merely turned down";
}

TEST_F(MusicTest, DucksUnderASaucerTuneAndFallsSilentWhilePaused) {
    SETTINGS::SetMusicValue(3);
    Music::Play(Music::GameTracks[0]);
    RunSeconds(2.0f);
    EXPECT_NEAR(Music::volume(), 1.0f, 0.01f);

    AUDIO::Play("loop05a", true, 0.3f);
    RunSeconds(2.0f);
    EXPECT_NEAR(Music::volume(), Music::DuckFactor, 0.01f);

    engine::Time::SetTimeScale(0.0f);  // the pause menu stops the game clock
    // The volume still falls with the time scale at 0, so the fade cannot depend on the scaled
    // game clock.
    RunSeconds(2.0f);
    EXPECT_LT(Music::volume(), 0.005f);
    engine::Time::SetTimeScale(1.0f);
    // Both causes must go for full volume to return: with the clock running but the tune still
    // playing, the music would stay at DuckFactor.
    AUDIO::Purge();  // the tune is gone; the music is not the sound player's
    RunSeconds(2.0f);
    EXPECT_NEAR(Music::volume(), 1.0f, 0.01f);
    EXPECT_EQ(Music::current(), Music::GameTracks[0]);
}

TEST_F(MusicTest, TheMenuThemeCarriesOnAndGamesTakeTheLoopsInTurn) {
    Music::Play(Music::MenuTrack);
    RunSeconds(1.0f);
    Music::Play(Music::MenuTrack);  // another menu screen
    RunFrames(1);
    EXPECT_EQ(Music::current(), Music::MenuTrack);
    Music::PlayNextGameTrack();
    EXPECT_EQ(Music::current(), Music::GameTracks[0]);
    Music::PlayNextGameTrack();
    EXPECT_EQ(Music::current(), Music::GameTracks[1]);
    // The turn wraps after two loops, and it advances with each call, whether or not frames ran in
    // between.
    Music::PlayNextGameTrack();
    EXPECT_EQ(Music::current(), Music::GameTracks[0]);
    EXPECT_TRUE(AUDIO::MissingSounds().empty()) << "every track is there";
}

TEST_F(MusicTest, ATrackWhoseClipArrivesLateStartsOnceItIsThere) {
    // As in the browser, where the play music comes in a package loaded after the first frame.
    testing_support::TempDir late;
    // The root is added while still empty, so the first search fails and the name is recorded as
    // missing.
    engine::Resources::AddRoot(late.path());
    SETTINGS::SetMusicValue(3);
    Music::Play("music_late");
    RunSeconds(1.0f);
    EXPECT_EQ(Music::volume(), 0.0f);
    EXPECT_EQ(AUDIO::MissingSounds().count(std::string(Music::Folder) + "music_late"), 1u);

    const char* assets = std::getenv("SKARVERS_SOURCE_ASSETS");  // set by the tests' launcher
    // Building a std::string from a null pointer is undefined, so the test has to stop here when
    // the variable is not set.
    ASSERT_NE(assets, nullptr);
    std::filesystem::create_directories(late / Music::Folder);
    std::filesystem::copy_file(std::string(assets) + "/" + Music::Folder + Music::GameTracks[0] + ".ogg",
                               late / (std::string(Music::Folder) + "music_late.ogg"));
    // Play is not called again; the player has to find the new file on its own while frames run.
    RunSeconds(2.0f);
    EXPECT_NEAR(Music::volume(), 1.0f, 0.01f) << "the track started when its clip came";
    EXPECT_EQ(engine::AudioMixer::PlayingCount(), 1);
    EXPECT_TRUE(AUDIO::MissingSounds().empty()) << "a clip that came is no longer missing";
    EXPECT_EQ(Music::current(), "music_late");
}

}  // namespace
