/*
 * Checks when a source counts as playing, where its position stands and when the mixer lets go of
 * it. The plain fixture opens no device, so time moves by the delta that Frames hands to
 * AudioMixer::Update and positions can be worked out by hand; the device fixture waits on the wall
 * clock instead. The current world and the mixer are reached through static calls, so both are set
 * up and reset around each test. Sources belong to objects in that world, and the tests hold only
 * raw pointers to them.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::Object;

namespace {

constexpr int   clipRate  = 8000;
constexpr float frameStep = 0.1f;

// Silence is enough because the tests look at time, not at sound. The sample count is what sets
// the length: 0.5 s at 8000 per second gives 4000 zero samples.
std::shared_ptr<AudioClip> SilentClip(float seconds, int rate = clipRate) {
    auto clip        = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->samples.assign(static_cast<size_t>(seconds * rate), 0);
    return clip;
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // CreateObject takes no world argument, so a world has to be current before a test makes
        // its first object.
        engine::World::SetCurrent(&world_);
        AudioMixer::Reset();
    }
    void TearDown() override {
        // The objects go while their world is still the current one. The current pointer is then
        // cleared because world_ dies with the fixture.
        world_.Clear();
        AudioMixer::Reset();
        engine::World::SetCurrent(nullptr);
    }

    // The component is added before its fields are set, so its creation and enabling have already
    // run with default values when clip, loop or a test's own playOnAwake is assigned.
    AudioSource* MakeSource(float seconds, bool loop = false) {
        Object* object = engine::CreateObject("speaker");
        auto*   source = object->AddComponent<AudioSource>();
        source->clip   = SilentClip(seconds);
        source->loop   = loop;
        return source;
    }
    // One engine frame, the mixer updated where the engine does it.
    void Frames(int count, float seconds = frameStep) {
        for (int i = 0; i < count; ++i) {
            // Pending starts run first, so a source that begins to play there already gets this
            // frame's mixer time. EndFrame comes last because destroyed objects stay present until
            // then.
            world_.StartPending();
            world_.Update();
            world_.LateUpdate();
            AudioMixer::Update(seconds);
            world_.EndFrame();
        }
    }

    engine::World world_;
};

// The counts stay clear of the exact end, where float rounding could go either way. At pitch 0.5 a
// 0.5 s clip lasts 1.0 s, or 10 frames, so that case looks after 9 and after 11.
struct EndCase {
    float pitch;
    int   framesStillPlaying;  // of frameStep each
    int   framesToEnd;
};

TEST_F(AudioSourceTest, NullMixerEndsAOneShotAfterItsLengthAtItsPitch) {
    const EndCase cases[] = {{1.0f, 4, 6}, {2.0f, 2, 3}, {0.5f, 9, 11}};
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.pitch);
        AudioSource* source = MakeSource(0.5f);
        source->pitch       = c.pitch;
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        Frames(c.framesStillPlaying);
        EXPECT_TRUE(source->isPlaying());
        // The position is measured in clip time, not elapsed time: 2 frames at pitch 2 give 2 *
        // 0.1 * 2 = 0.4 s.
        EXPECT_NEAR(source->time(), c.framesStillPlaying * frameStep * c.pitch, 1e-4);
        EXPECT_EQ(AudioMixer::PlayingCount(), 1);
        Frames(c.framesToEnd - c.framesStillPlaying);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(AudioMixer::PlayingCount(), 0);
    }
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWraps) {
    AudioSource* source = MakeSource(0.5f, true);
    source->Play();
    // 1.2 s of play is two full passes of 0.5 s and 0.2 s of a third.
    Frames(12);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 1e-4);
    source->loop = false;  // read every frame: the current pass is the last
    // Three frames carry the position from 0.2 s to the 0.5 s end, where it would otherwise wrap.
    Frames(3);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, StopAndRestart) {
    AudioSource* source = MakeSource(0.5f);
    source->Play();
    Frames(3);
    // Play on a source that is already playing rewinds it. Without the rewind, 3 + 4 frames would
    // make 0.7 s and the clip would be over; from zero, 4 frames reach only 0.4 s.
    source->Play();
    EXPECT_EQ(source->time(), 0.0f);
    Frames(4);
    EXPECT_TRUE(source->isPlaying()) << "a restart plays the whole clip again";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(AudioMixer::PlayingCount(), 0);
    // One more mixer update shows that a stopped source is not picked up again.
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PitchChangesApplyFromTheNextFrame) {
    AudioSource* source = MakeSource(0.5f);
    source->Play();
    Frames(1);
    source->pitch = 5.0f;
    Frames(1);
    EXPECT_FALSE(source->isPlaying()) << "0.1 s at pitch 1 then 0.1 s at pitch 5 covers 0.6 s of clip";
}

TEST_F(AudioSourceTest, SourcesWithoutSamplesOrOnInactiveObjectsDoNotPlay) {
    AudioSource* empty = MakeSource(0.5f);
    empty->clip        = std::make_shared<AudioClip>();
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    empty->clip = nullptr;
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());

    AudioSource* hidden = MakeSource(0.5f);
    // The clip here is playable, so only the inactive object can keep Play from starting it.
    hidden->GetObject()->SetActive(false);
    hidden->Play();
    EXPECT_FALSE(hidden->isPlaying());
    EXPECT_EQ(AudioMixer::PlayingCount(), 0);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheSource) {
    // Looping rules out a natural end and the new clip has samples too, so the stop can only come
    // from the change. The clip is a plain field, and the stop is looked for after a frame has
    // run.
    AudioSource* source = MakeSource(0.5f, true);
    source->Play();
    source->clip = SilentClip(1.0f);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioMixer::PlayingCount(), 0);
}

TEST_F(AudioSourceTest, DeactivationAndDisablingStopTheSource) {
    AudioSource* byObject = MakeSource(0.5f, true);
    AudioSource* byEnable = MakeSource(0.5f, true);
    byObject->Play();
    byEnable->Play();
    // Both ways of switching off act at once: the checks follow with no frame in between.
    byObject->GetObject()->SetActive(false);
    byEnable->SetEnabled(false);
    EXPECT_FALSE(byObject->isPlaying());
    EXPECT_FALSE(byEnable->isPlaying());
    EXPECT_EQ(AudioMixer::PlayingCount(), 0);
    byObject->GetObject()->SetActive(true);
    Frames(1);
    EXPECT_FALSE(byObject->isPlaying()) << "reactivation does not resume a plain source";
}

TEST_F(AudioSourceTest, RemovedSourcesLeaveTheMixer) {
    AudioSource* byObject    = MakeSource(0.5f, true);
    AudioSource* byComponent = MakeSource(0.5f, true);
    AudioSource* survivor    = MakeSource(0.5f, true);
    byObject->Play();
    byComponent->Play();
    survivor->Play();
    // Destroy only marks its target, so all three still exist until EndFrame. The sources loop so
    // that none can leave the mixer by reaching its end.
    engine::Destroy(byObject->GetObject());
    engine::Destroy(byComponent);
    EXPECT_TRUE(byObject->isPlaying()) << "present until the frame ends";
    Frames(1);
    EXPECT_EQ(AudioMixer::PlayingCount(), 1);
    // The removed sources are freed now; a pointer left behind would be read here (ASan catches it).
    Frames(3);
    EXPECT_TRUE(survivor->isPlaying());
    EXPECT_EQ(AudioMixer::PlayingCount(), 1);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheComponentAndOnEachEnable) {
    AudioSource* source = MakeSource(0.5f);
    source->playOnAwake = true;
    // Setting the flag starts nothing by itself. The component was enabled back in MakeSource, so
    // its first chance to play is its start in the next frame.
    EXPECT_FALSE(source->isPlaying());
    Frames(1);
    EXPECT_TRUE(source->isPlaying());
    // Together with the first frame this makes 0.6 s, past the 0.5 s clip.
    Frames(5);
    EXPECT_FALSE(source->isPlaying());
    source->GetObject()->SetActive(false);
    // Enabling again plays at once, without waiting for a frame, because the start step runs only
    // once for a component.
    source->GetObject()->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, MasterVolumeIsClampedAndReset) {
    AudioMixer::SetMasterVolume(0.25f);
    EXPECT_EQ(AudioMixer::masterVolume(), 0.25f);
    AudioMixer::SetMasterVolume(3.0f);
    EXPECT_EQ(AudioMixer::masterVolume(), 1.0f);
    AudioMixer::SetMasterVolume(-1.0f);
    EXPECT_EQ(AudioMixer::masterVolume(), 0.0f);
    AudioSource* source = MakeSource(0.5f, true);
    source->Play();
    // Reset stops playing sources as well as putting the volume back to 1.
    AudioMixer::Reset();
    EXPECT_EQ(AudioMixer::masterVolume(), 1.0f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioMixer::PlayingCount(), 0);
}

TEST(AudioMixerDevice, FailingOpenFallsBackToTheNullMixerWithOneLine) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because a later setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    const bool opened = AudioMixer::OpenDevice();
    const std::string said = testing::internal::GetCapturedStderr();
    // The environment is put back before the checks, so later tests see it as it was. A variable
    // that was not set is removed again, not left empty.
    if (previous) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(opened);
    EXPECT_FALSE(AudioMixer::HasDevice());
    EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// The device path: the dummy driver's thread mixes in real time, so waits here are short and bounded.
class AudioDeviceTest : public AudioSourceTest {
protected:
    void SetUp() override {
        AudioSourceTest::SetUp();
        // A skip in SetUp keeps the test body from running, but TearDown still runs, so
        // CloseDevice is also called when no device was opened.
        if (!AudioMixer::OpenDevice()) GTEST_SKIP() << "no audio device opens here";
    }
    void TearDown() override {
        // The device is closed first, ahead of the objects whose sources it may still be playing.
        AudioMixer::CloseDevice();
        AudioSourceTest::TearDown();
    }
    // Runs frames of real time until done() or the deadline; true when done() came first.
    template <class Done> bool RunUntil(Done done, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // done() is tested after the frame, so it sees what this mixer update has just brought
            // in.
            Frames(1, 0.005f);
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(AudioDeviceTest, OneShotEndsThroughTheDevice) {
    EXPECT_TRUE(AudioMixer::HasDevice());
    EXPECT_GT(AudioMixer::DeviceRate(), 0);
    AudioSource* source = MakeSource(0.05f);
    source->Play();
    // A zero delta runs the mixer's update once without adding any time through the frame itself.
    Frames(1, 0.0f);
    EXPECT_TRUE(source->isPlaying());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(RunUntil([&] { return !source->isPlaying(); }, 1.0));
    // The floor is well below the clip's 50 ms because start is read only after Play and a frame
    // have gone by.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20)) << "ended before it could have played";
    EXPECT_EQ(AudioMixer::PlayingCount(), 0);
}

TEST_F(AudioDeviceTest, DeviceAdvancesPositionsAndTheNullMixerCarriesOn) {
    AudioSource* source = MakeSource(10.0f, true);
    source->Play();
    // Update's delta is ignored with a device: only the device's own progress counts.
    ASSERT_TRUE(RunUntil([&] { return source->time() > 0.0f; }, 1.0));
    EXPECT_LT(source->time(), 1.0f);

    // The clip may be released by its owner while the device still reads it.
    AudioSource* dropped = MakeSource(1.0f, true);
    dropped->Play();
    Frames(1, 0.0f);
    dropped->clip = nullptr;
    // Gives the device's thread time to go on mixing after the owner let go of the clip; the next
    // frame is where the stop is expected.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Frames(1, 0.0f);
    EXPECT_FALSE(dropped->isPlaying());

    // Once the device is closed, Update's delta counts again and must continue from this position,
    // not from zero: a 0.5 s frame adds 0.5 s. The 10 s clip is long enough that no wrap can lower
    // the position meanwhile.
    const float before = source->time();
    AudioMixer::CloseDevice();
    EXPECT_FALSE(AudioMixer::HasDevice());
    Frames(1, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GE(source->time(), before + 0.5f - 1e-3f);
}

}  // namespace
