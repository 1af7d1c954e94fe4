/*
 * Builds small WAV files byte by byte, writes them to a temporary resource root and loads them
 * back as AudioClip through Resources. Wav puts together the header and chunks, Write stores the
 * result under Sounds, and the tests compare the loaded clip with the samples that went in or
 * expect null for damaged input. The resource roots and loaders are static state, so SetUp resets
 * them before it registers the audio loaders and adds the root.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using engine::AudioClip;
using engine::AudioMixer;
using engine::Resources;

namespace {

constexpr uint16_t pcmFormat = 1;

// Low byte first, as RIFF stores numbers, whatever the byte order of the host: 22050 is 0x5622 and
// is written as 22 56.
void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// A PCM RIFF WAVE file; data holds the sample bytes as they are stored.
std::string Wav(int channels, int rate, int bits, const std::string& data) {
    // Bytes for one sample of every channel: 16-bit stereo gives 2 * 16 / 8 = 4, and at 44100 per
    // second a byte rate of 176400.
    const int  blockAlign = channels * bits / 8;
    std::string fmt;
    Put16(fmt, pcmFormat);
    Put16(fmt, static_cast<uint16_t>(channels));
    Put32(fmt, static_cast<uint32_t>(rate));
    Put32(fmt, static_cast<uint32_t>(rate * blockAlign));
    Put16(fmt, static_cast<uint16_t>(blockAlign));
    Put16(fmt, static_cast<uint16_t>(bits));

    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, static_cast<uint32_t>(fmt.size()));
    body += fmt;
    body += "data";
    Put32(body, static_cast<uint32_t>(data.size()));
    body += data;

    std::string file = "RIFF";
    // The RIFF size counts everything after itself, the WAVE tag included, but not the 8 bytes of
    // tag and size in front.
    Put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

std::string Samples16(const std::vector<int16_t>& samples) {
    std::string bytes;
    // The cast keeps the two's complement bits: -1000 becomes 0xfc18 and is stored as 18 fc.
    for (int16_t s : samples) Put16(bytes, static_cast<uint16_t>(s));
    return bytes;
}

class WavFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::Reset();
        AudioMixer::RegisterResourceLoaders();
        std::filesystem::create_directories(dir_ / "Sounds");
        Resources::AddRoot(dir_.path());
    }
    void TearDown() override { Resources::Reset(); }
    void Write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, so the file is flushed and closed when the statement ends and
        // a Load right after sees all of it. Binary mode keeps the bytes from being translated.
        std::ofstream(dir_ / ("Sounds/" + name + ".wav"), std::ios::binary) << bytes;
    }

    testing_support::TempDir dir_;
};

struct WavCase {
    const char*          name;
    int                  channels;
    int                  rate;
    int                  bits;
    std::string          data;
    std::vector<int16_t> expected;
    int                  slack;  // conversions from other formats may round by a step
};

TEST_F(WavFileTest, LoadsThroughResourcesKeepingRateAndChannels) {
    const std::vector<int16_t> ramp = {0, 1000, -1000, 32767, -32768, 7};
    // The stereo case reuses the six values as three frames, and samples.size() still counts all
    // six. 8-bit samples are unsigned around 0x80, so 0xc0 gives (192 - 128) * 256 = 16384 and
    // 0xff gives 127 * 256 = 32512; the slack of 256 is one 8-bit step.
    const WavCase cases[] = {
        {"mono22k", 1, 22050, 16, Samples16(ramp), ramp, 0},
        {"stereo44k", 2, 44100, 16, Samples16(ramp), ramp, 0},
        {"mono8bit", 1, 11025, 8, std::string("\x80\xc0\x40\xff", 4), {0, 16384, -16384, 32512}, 256},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, Wav(c.channels, c.rate, c.bits, c.data));
        const auto clip = Resources::Load<AudioClip>(std::string("Sounds/") + c.name);
        ASSERT_TRUE(clip);
        // The clip is named after the file alone, without the folder or the extension.
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->sampleRate, c.rate);
        EXPECT_EQ(clip->channels, c.channels);
        ASSERT_EQ(clip->samples.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(clip->samples[i], c.expected[i], c.slack) << "sample " << i;
    }
}

TEST_F(WavFileTest, MissingOrCorruptFilesLoadAsNull) {
    const std::string good = Wav(1, 22050, 16, Samples16({1, 2, 3, 4}));
    std::string noFormat = good;
    // Offset 12 follows RIFF, the size and WAVE, so this renames the format chunk and leaves its
    // length intact: a reader can step over it but finds no format.
    noFormat.replace(12, 4, "junk");
    std::string noChannels = good;
    // Byte 22 is the low byte of the channel count, after the 20 bytes up to the chunk's data and
    // the 2-byte format tag. The high byte is already 0, so the count becomes 0.
    noChannels[22] = 0;
    const std::pair<const char*, std::string> files[] = {
        {"empty", ""},
        {"text", "this is not a sound"},
        {"headerOnly", good.substr(0, 12)},
        {"noFormat", noFormat},
        {"noChannels", noChannels},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        Write(name, bytes);
        EXPECT_FALSE(Resources::Load<AudioClip>(std::string("Sounds/") + name));
    }
    EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/missing"));
    // The unedited bytes load, so the failures above come from the edits and not from the way the
    // files are built.
    Write("control", good);
    EXPECT_TRUE(Resources::Load<AudioClip>("Sounds/control"));
}

}  // namespace
