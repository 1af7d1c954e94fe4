#include "audio/AUDIO.h"
#include "audio/Music.h"
#include "game/PhazeController.h"
#include "game/PlayerController1.h"
#include "game/STATE.h"
#include "settings/SETTINGS.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/MasterLimiter.h"
#include "engine/audio/OggFile.h"
#include "engine/audio/WavFile.h"
#include "engine/resources/Resources.h"
#include "fixture/EngineFixture.h"
#include "support/TempDir.h"
#include "varpod/ShippedVarpods.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Played by callers that keep the name in their own file: the world manager's pickup, the saucers'
// bomb and tunes, and the three menu clips the menu scenes give their uisounds.
const char* const kNamesOfOtherCallers[] = {"pickup1", "laser", "loop05a", "loop08a",
                                            "ui/move_cursor", "ui/end_cursor", "ui/accept"};

// The sounds that play looping: the saucer tunes and the ship's engine.
std::set<std::string> LoopingNames() {
    const std::string engineSound = PlayerController1::EngineSound;
    return {"loop05a", "loop08a", engineSound.substr(std::string(AUDIO::SoundFolder).size())};
}

constexpr double kClipCeilingDb   = -0.5;   // nothing may come near full scale
constexpr double kQuietestDb      = -29.0;  // the loudest moment of every sound lies in this band,
constexpr double kLoudestDb       = -14.0;  // so no sound drowns or vanishes beside the others
// A one-shot starts and ends this close to silence. The files are Ogg Vorbis, which spreads a hard
// attack (0 to 0.35 in three samples) back over the first sample: up to 0.1 there, never a cut wave.
constexpr double kEdgeFraction    = 0.12;
constexpr double kWindowSeconds   = 0.05;
constexpr double kLoopTailDropDb  = 12.0;   // a loop may not fade out towards its seam

double Db(double linear) { return 20.0 * std::log10(std::max(linear, 1e-9)); }

double Sample(const engine::AudioClip& clip, size_t i) { return clip.samples[i] / 32768.0; }

double WindowRms(const engine::AudioClip& clip, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) sum += Sample(clip, i) * Sample(clip, i);
    return std::sqrt(sum / static_cast<double>(count));
}

struct Levels {
    double peakDb;
    double loudestDb;  // the loudest window's RMS
    double headDb;     // first and last window's RMS
    double tailDb;
};

Levels Measure(const engine::AudioClip& clip) {
    const size_t n = clip.samples.size();
    const size_t w = std::min(n, static_cast<size_t>(kWindowSeconds * clip.sampleRate));
    double peak = 0.0, loudest = 0.0;
    for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(Sample(clip, i)));
    for (size_t from = 0; from + w <= n; from += w / 4) loudest = std::max(loudest, WindowRms(clip, from, w));
    return {Db(peak), Db(loudest), Db(WindowRms(clip, 0, w)), Db(WindowRms(clip, n - w, w))};
}

// A loop's seam is the step from its last sample back to its first; it must be no bigger than the
// steps the sound takes anyway (its 99th percentile), or the wrap clicks.
void ExpectSeamless(const engine::AudioClip& clip) {
    std::vector<int> steps;
    for (size_t i = 1; i < clip.samples.size(); ++i) steps.push_back(std::abs(clip.samples[i] - clip.samples[i - 1]));
    std::sort(steps.begin(), steps.end());
    const int typical = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(clip.samples.front() - clip.samples.back()), typical);
}

void ExpectGoodClip(const std::string& name, const std::shared_ptr<engine::AudioClip>& clip, bool loops) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(clip) << "no asset Sounds/" << name;
    EXPECT_EQ(clip->channels, 1);
    EXPECT_TRUE(clip->sampleRate == 44100 || clip->sampleRate == 22050) << clip->sampleRate;
    ASSERT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), 5.0f);
    const Levels levels = Measure(*clip);
    EXPECT_LT(levels.peakDb, kClipCeilingDb);
    EXPECT_GT(levels.loudestDb, kQuietestDb);
    EXPECT_LT(levels.loudestDb, kLoudestDb);
    if (loops) {
        ExpectSeamless(*clip);
        EXPECT_GT(levels.headDb, levels.loudestDb - kLoopTailDropDb);
        EXPECT_GT(levels.tailDb, levels.loudestDb - kLoopTailDropDb);
    } else {
        EXPECT_LT(std::abs(Sample(*clip, 0)), kEdgeFraction) << "starts with a click";
        EXPECT_LT(std::abs(Sample(*clip, clip->samples.size() - 1)), kEdgeFraction) << "ends with a click";
    }
}

class SoundAssetsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseShippedVarpods();
        engine::AudioMixer::RegisterResourceLoaders();
        SETTINGS::SetSFXValue(3);
    }

    // Asks the sound player for everything the game plays through it, the way the game does.
    static void PlayEverythingThroughTheSoundPlayer() {
        for (int i = 0; i < 60; ++i) {  // the numbered families pick at random
            AUDIO::PlayShortShot();
            AUDIO::PlaySmallBoom();
        }
        AUDIO::PlayAccept();
        AUDIO::PlayPhaze();
        AUDIO::PlayYouDie();
        AUDIO::PlayPlayerSpawnBegin();
        AUDIO::Play(PhazeController::PhazeInSound);
        for (const std::string& line : AUDIO::NewWaveLines()) AUDIO::Vocoder(line);
        for (const std::string& line : AUDIO::GameOverLines()) AUDIO::Vocoder(line);
        STATE::AwardBonusShip();
        STATE::AwardMultiplier();
        STATE::AwardShotPowerup();  // double shots
        STATE::AwardShotPowerup();  // triple shots
    }
};

TEST_F(SoundAssetsTest, EverySoundTheGamePlaysIsPresentCleanAndAtTheSharedLevel) {
    PlayEverythingThroughTheSoundPlayer();
    const std::set<std::string> loops = LoopingNames();
    std::set<std::string> names(loops.begin(), loops.end());
    names.insert(std::begin(kNamesOfOtherCallers), std::end(kNamesOfOtherCallers));
    for (const auto& [name, entry] : AUDIO::sounds()) {
        EXPECT_TRUE(entry.ac) << "the sound player found no clip for " << name;
        names.insert(name);
    }
    ASSERT_GE(AUDIO::sounds().size(), AUDIO::NewWaveLines().size() + AUDIO::GameOverLines().size());
    for (const std::string& name : names)
        ExpectGoodClip(name, engine::Resources::Load<engine::AudioClip>(AUDIO::SoundFolder + name), loops.count(name) > 0);
}

// The music loops: seamless, even in level from end to end. The play loops sit under the effects and
// run over a minute (through-composed, so no phrase comes round sooner: tools/audio/phrase_repeat.py);
// the story's and the menus' music plays alone, so it sits higher, near the loudness of play.
TEST_F(SoundAssetsTest, MusicLoopsAreSeamlessAndSitWhereTheyPlay) {
    constexpr double kMusicEndDropDb = 6.0;
    const struct {
        std::string track;
        double      quietestDb, loudestDb;  // band of the loudest window
        float       shortest, longest;      // seconds
    } tracks[] = {
        {Music::IntroTrack, -18.0, -12.0, 40.0f, 60.0f},
        {Music::MenuTrack, -18.0, -12.0, 15.0f, 30.0f},
        {Music::GameTracks[0], -24.0, -16.0, 60.0f, 80.0f},
        {Music::GameTracks[1], -24.0, -16.0, 60.0f, 80.0f},
    };
    for (const auto& t : tracks) {
        SCOPED_TRACE(t.track);
        const auto clip = engine::Resources::Load<engine::AudioClip>(std::string(Music::Folder) + t.track);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_EQ(clip->sampleRate, 22050) << "half the effects' rate keeps the files small";
        EXPECT_GE(clip->length(), t.shortest);
        EXPECT_LT(clip->length(), t.longest);
        const Levels levels = Measure(*clip);
        EXPECT_LT(levels.peakDb, kClipCeilingDb);
        EXPECT_GT(levels.loudestDb, t.quietestDb);
        EXPECT_LT(levels.loudestDb, t.loudestDb);
        // Music has rests between its notes, so its ends are measured over a second, against the whole.
        const size_t n = clip->samples.size(), second = static_cast<size_t>(clip->sampleRate);
        const double whole = Db(WindowRms(*clip, 0, n));
        EXPECT_GT(Db(WindowRms(*clip, 0, second)), whole - kMusicEndDropDb) << "fades in";
        EXPECT_GT(Db(WindowRms(*clip, n - second, second)), whole - kMusicEndDropDb) << "fades out towards the seam";
        ExpectSeamless(*clip);
    }
}

// A loud moment of play, mixed offline as the device's callback does (no device, no clock): every
// boom, the death, shots, the bomb, a pickup, the fanfare and both saucer tunes at full volume,
// starting a few milliseconds apart. Summed plainly it clips; through the master limiter no sample
// reaches full scale.
TEST_F(SoundAssetsTest, ALoudBurstOfTheGamesSoundsStaysUnderFullScaleThroughTheMasterBus) {
    const char* const burst[] = {"fx_akai_boom5", "fx_akai_boom6", "fx_akai_boom7", "boom_digital", "shortshot1",
                                 "shortshot2", "shortshot3", "laser", "pickup1", "lunar020", "loop05a", "loop08a",
                                 "fx_akai_boom6", "fx_akai_boom7", "boom_digital"};
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (const char* name : burst) {
        clips.push_back(engine::Resources::Load<engine::AudioClip>(AUDIO::SoundFolder + std::string(name)));
        ASSERT_TRUE(clips.back()) << name;
    }
    auto run = [&](engine::MasterLimiter* limiter) {
        constexpr int rate = 48000, block = 480;  // 10 ms: one more sound starts every block
        std::vector<engine::AudioMixer::Voice> voices;
        voices.reserve(clips.size());
        std::vector<float> out(block * 2);
        float peak = 0.0f;
        int atFullScale = 0;
        for (int b = 0; b < 200; ++b) {
            if (b < static_cast<int>(clips.size())) voices.push_back({clips[b].get(), 0.0, 1.0f, 1.0f, false, false});
            engine::AudioMixer::Mix(voices.data(), static_cast<int>(voices.size()), out.data(), block, rate, 1.0f, limiter);
            for (float v : out) {
                peak = std::max(peak, std::abs(v));
                if (std::abs(v) >= 1.0f) ++atFullScale;
            }
        }
        return std::make_pair(peak, atFullScale);
    };
    EXPECT_GT(run(nullptr).second, 0) << "the burst is loud enough to clip a plain sum";
    engine::MasterLimiter limiter;
    const auto [peak, atFullScale] = run(&limiter);
    EXPECT_EQ(atFullScale, 0);
    EXPECT_LE(peak, engine::MasterLimiter::ceiling);
    EXPECT_GT(peak, engine::MasterLimiter::threshold) << "limited, not silenced";
}

// The sound files under `folder` with extension `ext`, by path without the extension.
std::set<std::string> SoundFilesUnder(const fs::path& folder, const std::string& ext, const std::string& skipFolder) {
    std::set<std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        fs::path rel = fs::relative(item.path(), folder);
        if (!item.is_regular_file() || item.path().extension() != ext || rel.generic_string().rfind(skipFolder + "/", 0) == 0)
            continue;
        files.insert(rel.replace_extension().generic_string());
    }
    return files;
}

// How far below the original a lossy copy's difference from it lies, in dB (both at one rate and length).
double ErrorBelowSignalDb(const engine::AudioClip& original, const engine::AudioClip& copy) {
    double signal = 0.0, error = 0.0;
    for (size_t i = 0; i < original.samples.size(); ++i) {
        const double d = Sample(original, i) - Sample(copy, i);
        signal += Sample(original, i) * Sample(original, i);
        error += d * d;
    }
    return 10.0 * std::log10(std::max(signal, 1e-12) / std::max(error, 1e-12));
}

// The synthesiser is deterministic, so the committed sounds are what it makes, through the Ogg Vorbis
// encoder (tools/sounds/wav_to_ogg.sh): a sound edited by hand, or a script change that was never run,
// shows up here. The voice lines depend on the espeak-ng release, so they are checked for level above.
TEST(SoundAssetsScriptTest, SynthesiserRemakesTheCommittedSoundsUpToTheirEncoding) {
    // Quality 4 lies 11 dB (noise, coded as noise) to 40 dB (tones) under the signal; another sound, near 0.
    constexpr double kCodingErrorBelowDb = 8.0;
    const char* env = std::getenv("SKARVERS_SOURCE_ASSETS");
    const fs::path assets = env ? fs::path(env) : fs::path(SourceAssetsFolder());
    const fs::path script = assets.parent_path() / "tools" / "sounds" / "synth.py";
    ASSERT_TRUE(fs::exists("/usr/bin/python3")) << "python3 is one of the build's Debian packages";
    ASSERT_TRUE(fs::exists(script)) << script;
    testing_support::TempDir out;
    const std::string command = "/usr/bin/python3 '" + script.string() + "' --quiet --out '" + out.path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::set<std::string> made = SoundFilesUnder(out.path(), ".wav", "vocoder");
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(SoundFilesUnder(assets / "Sounds", ".wav", "").empty()) << "the committed sounds are Ogg Vorbis";
    const std::set<std::string> committed = SoundFilesUnder(assets / "Sounds", ".ogg", "vocoder");
    EXPECT_EQ(made, committed) << "every synthesised sound is committed, and nothing else beside the voice lines";
    for (const std::string& rel : made) {
        SCOPED_TRACE(rel);
        const auto original = engine::LoadWavFile((fs::path(out.path()) / rel).string() + ".wav");
        const auto copy     = engine::LoadOggFile((assets / "Sounds" / rel).string() + ".ogg");
        ASSERT_TRUE(original && copy);
        EXPECT_EQ(copy->sampleRate, original->sampleRate);
        EXPECT_EQ(copy->channels, original->channels);
        ASSERT_EQ(copy->samples.size(), original->samples.size()) << "the encoding keeps every sample";
        EXPECT_GT(ErrorBelowSignalDb(*original, *copy), kCodingErrorBelowDb);
    }
}

// The play loops run at least a minute before any of their phrases comes round again, as the phrase
// tool hears them. The committed files are Ogg Vorbis and the tool reads WAV, so it listens to the
// synthesiser's own output, which the test above shows the committed files to be.
TEST(SoundAssetsScriptTest, EachPlayLoopRunsAMinuteBeforeAPhraseRepeats) {
    const char* env = std::getenv("SKARVERS_SOURCE_ASSETS");
    const fs::path assets = env ? fs::path(env) : fs::path(SourceAssetsFolder());
    const fs::path synth  = assets.parent_path() / "tools" / "sounds" / "synth.py";
    const fs::path script = assets.parent_path() / "tools" / "audio" / "phrase_repeat.py";
    ASSERT_TRUE(fs::exists(synth)) << synth;
    ASSERT_TRUE(fs::exists(script)) << script;
    testing_support::TempDir out;
    const std::string make = "/usr/bin/python3 '" + synth.string() + "' --quiet --out '" + out.path() + "'";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    std::string command = "/usr/bin/python3 '" + script.string() + "' --at-least 60";
    for (const char* track : Music::GameTracks)
        command += " '" + (fs::path(out.path()) / "music" / (std::string(track) + ".wav")).string() + "'";
    EXPECT_EQ(std::system((command + " > /dev/null").c_str()), 0) << command;
}

}  // namespace
