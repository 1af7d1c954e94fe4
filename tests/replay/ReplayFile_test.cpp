#include "replay/DailyChallenge.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayLibrary.h"

#include "engine/time/StepGrid.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

namespace {

using replay::Frame;
using replay::Replay;

uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

Replay Sample(std::vector<Frame> frames) {
    Replay r;
    r.build = "20240101-0000";
    r.gameMode = 2;
    r.viewMode = 2;
    r.platform = "tv";
    r.autofire = true;
    r.campaignSwitch = true;
    r.dailyDay = 19725;
    r.recordedAt = 1704067200;
    r.random[0] = 1;
    r.random[1] = ~0ull;
    r.random[2] = 0x123456789ABCDEFull;
    r.random[3] = 42;
    r.timeScaled = 12.345678901234;
    r.timeUnscaled = 13.5;
    r.lastDropTime = 3.25f;
    r.ending = replay::Ending::Quit;
    r.result.score = 12340;
    r.result.wave = 7;
    r.result.ships = 2;
    r.result.counters = {{"points_scored", 12340.0}, {"time_played", 61.016666412353516}};
    r.frames = std::move(frames);
    return r;
}

Frame Fixed(bool read = true) {
    Frame f;
    f.step = 1.0f / 60.0f;
    f.width = 1280;
    f.height = 720;
    f.read = read;
    return f;
}

void ExpectSameFrames(const std::vector<Frame>& a, const std::vector<Frame>& b, const char* name) {
    ASSERT_EQ(a.size(), b.size()) << name;
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(std::string(name) + " frame " + std::to_string(i));
        EXPECT_EQ(Bits(a[i].step), Bits(b[i].step));
        EXPECT_EQ(Bits(a[i].scale), Bits(b[i].scale));
        EXPECT_EQ(Bits(a[i].liveScale), Bits(b[i].liveScale));
        EXPECT_EQ(a[i].width, b[i].width);
        EXPECT_EQ(a[i].height, b[i].height);
        EXPECT_EQ(a[i].read, b[i].read);
        EXPECT_EQ(a[i].sectorX, b[i].sectorX);
        EXPECT_EQ(a[i].sectorY, b[i].sectorY);
        if (a[i].read) {
            EXPECT_TRUE(a[i].commands == b[i].commands);
        }
    }
}

TEST(ReplayFileTest, EveryKindOfFrameComesBackBitForBit) {
    struct Case {
        const char* name;
        std::function<std::vector<Frame>()> frames;
    };
    const Case cases[] = {
        {"a fixed step held for longer than one run", [] { return std::vector<Frame>(1000, Fixed()); }},
        {"a window's steps on the grid, a few units either way",
         [] {
             std::vector<Frame> v;
             engine::StepGrid grid;
             for (int i = 0; i < 500; ++i) {
                 Frame f = Fixed();
                 f.step = grid.Snap(1.0f / 60.0f + 0.0004f * std::sin(static_cast<float>(i)));
                 v.push_back(f);
             }
             Frame lag = Fixed();
             lag.step = engine::StepGrid::FromUnits(700);  // a stall: far off the last step
             v.push_back(lag);
             return v;
         }},
        {"steps off the grid",
         [] {
             std::vector<Frame> v;
             for (int i = 0; i < 50; ++i) {
                 Frame f = Fixed();
                 f.step = 0.0171234f + 1e-7f * static_cast<float>(i);
                 v.push_back(f);
             }
             return v;
         }},
        {"keys, an easing axis, analog and negative zero values",
         [] {
             std::vector<Frame> v;
             for (int i = 0; i < 300; ++i) {
                 Frame f = Fixed();
                 f.commands.fire = i % 2 == 0;
                 f.commands.phaze = i == 150;
                 f.commands.absolute = i > 200;
                 f.commands.relativeRotation = i < 100 ? -1.0f : i < 200 ? 1.0f : -0.0f;
                 f.commands.rotationStrength = replay::SnapCommand(std::pow(0.7f, static_cast<float>(i % 40)));
                 f.commands.thrust = i % 7 == 0 ? 0.123456789f : 1.0f;
                 f.commands.absoluteAngle = i > 200 ? 359.99f - static_cast<float>(i) : 0.0f;
                 v.push_back(f);
             }
             return v;
         }},
        {"a pause, a resized window, the ship gone and back, a sector entered",
         [] {
             std::vector<Frame> v(20, Fixed());
             Frame focusLost = Fixed();  // the step taken running, the clock stopped by the frame's events
             focusLost.liveScale = 0.0f;
             v.push_back(focusLost);
             for (int i = 0; i < 30; ++i) {
                 Frame f = Fixed();
                 f.scale = 0.0f;
                 f.liveScale = 0.0f;
                 v.push_back(f);
             }
             Frame resized = Fixed();
             resized.width = 1920;
             resized.height = 1080;
             v.insert(v.end(), 5, resized);
             Frame gone = resized;
             gone.read = false;
             gone.commands.thrust = 0.5f;  // not read: not kept
             v.insert(v.end(), 40, gone);
             Frame entered = gone;
             entered.sectorX = 3;
             entered.sectorY = 0;
             v.push_back(entered);
             v.insert(v.end(), 3, gone);
             Frame back = resized;
             back.commands.thrust = 1.0f;
             v.insert(v.end(), 10, back);
             return v;
         }},
        {"no frames at all", [] { return std::vector<Frame>(); }},
    };
    for (const Case& c : cases) {
        const Replay original = Sample(c.frames());
        Replay back;
        std::string error;
        ASSERT_TRUE(replay::Decode(replay::Encode(original), back, error)) << c.name << ": " << error;
        EXPECT_EQ(back.build, original.build) << c.name;
        EXPECT_EQ(back.gameMode, original.gameMode);
        EXPECT_EQ(back.viewMode, original.viewMode);
        EXPECT_EQ(back.platform, original.platform);
        EXPECT_EQ(back.autofire, original.autofire);
        EXPECT_EQ(back.repeatfire, original.repeatfire);
        EXPECT_EQ(back.campaignSwitch, original.campaignSwitch);
        EXPECT_EQ(back.dailyDay, original.dailyDay);
        EXPECT_EQ(back.recordedAt, original.recordedAt);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(back.random[i], original.random[i]);
        EXPECT_EQ(back.timeScaled, original.timeScaled);
        EXPECT_EQ(back.timeUnscaled, original.timeUnscaled);
        EXPECT_EQ(Bits(back.lastDropTime), Bits(original.lastDropTime));
        EXPECT_EQ(back.ending, original.ending);
        EXPECT_TRUE(back.result == original.result) << c.name;
        ExpectSameFrames(original.frames, back.frames, c.name);
    }
}

TEST(ReplayFileTest, AHeldInputCostsAlmostNothingAndAWindowsJitterLittle) {
    // A minute at a fixed step with the fire button tapped every other frame and the stick easing.
    std::vector<Frame> v;
    engine::StepGrid grid;
    for (int i = 0; i < 3600; ++i) {
        Frame f = Fixed();
        f.step = grid.Snap(1.0f / 60.0f + 0.0002f * static_cast<float>((i * 7919) % 5 - 2));
        f.commands.fire = i % 2 == 0;
        f.commands.relativeRotation = (i / 90) % 3 == 0 ? 0.0f : (i / 90) % 3 == 1 ? 1.0f : -1.0f;
        f.commands.rotationStrength = replay::SnapCommand(1.0f - std::pow(0.9f, static_cast<float>(i % 90)));
        f.commands.thrust = (i / 45) % 2 ? 1.0f : 0.0f;
        v.push_back(f);
    }
    const size_t bytes = replay::Encode(Sample(v)).size();
    EXPECT_LT(bytes, 10000u) << "a minute of busy play: ten minutes must stay well under 100 KB";
    const size_t still = replay::Encode(Sample(std::vector<Frame>(36000, Fixed()))).size();
    EXPECT_LT(still, 1000u) << "ten minutes of one held input";
}

// Rewrites the checksum after a change, so the change itself is what the reader meets.
void Reseal(std::vector<uint8_t>& bytes) {
    const uint32_t crc = replay::Crc32(bytes.data(), bytes.size() - 4);
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
}

TEST(ReplayFileTest, DamagedForeignAndNewerFilesAreRefusedWithAReason) {
    std::vector<Frame> frames(200, Fixed());
    for (size_t i = 0; i < frames.size(); ++i) frames[i].commands.thrust = i % 3 ? 1.0f : 0.25f;
    const std::vector<uint8_t> good = replay::Encode(Sample(frames));
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* says;
    };
    const Case cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, "not a replay"},
        {"a text file", [](std::vector<uint8_t>& b) { b.assign({'h', 'e', 'l', 'l', 'o', '\n', 'x', 'y', 'z', 'w', '!'}); }, "not a replay"},
        {"the magic alone", [](std::vector<uint8_t>& b) { b.resize(4); }, "not a replay"},
        {"cut after the version", [](std::vector<uint8_t>& b) { b.resize(8); }, "cut short"},
        {"cut in half", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }, "cut short"},
        {"the last byte gone", [](std::vector<uint8_t>& b) { b.pop_back(); }, "cut short"},
        {"a byte changed", [](std::vector<uint8_t>& b) { b[b.size() / 2] ^= 0x10; }, "damaged"},
        {"a newer version",
         [](std::vector<uint8_t>& b) {
             b[4] = 2;
             Reseal(b);
         },
         "newer version"},
        {"format 0",
         [](std::vector<uint8_t>& b) {
             b[4] = 0;
             Reseal(b);
         },
         "not a replay"},
        {"an unknown platform",
         [](std::vector<uint8_t>& b) {
             const size_t at = 6 + 1 + 13 + 2 + 1;  // build text, modes, the platform's length: "tv"
             b[at] = 'x';
             Reseal(b);
         },
         "unknown platform"},
        {"the frames packed wrongly",
         [](std::vector<uint8_t>& b) {
             for (size_t i = b.size() - 20; i < b.size() - 4; ++i) b[i] = static_cast<uint8_t>(i * 37);
             Reseal(b);
         },
         "frames"},
        {"bytes added after the frames",
         [](std::vector<uint8_t>& b) {
             b.insert(b.end() - 4, {1, 2, 3});
             Reseal(b);
         },
         "unexpected bytes"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        Replay out;
        std::string error;
        EXPECT_FALSE(replay::Decode(bytes, out, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
    }
    // Every cut, and every single byte changed with the checksum made good again, is refused or read:
    // never a crash or a hang (the sanitizer build runs this too).
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        Replay out;
        std::string error;
        EXPECT_FALSE(replay::Decode(cut, out, error)) << "cut at " << n;
    }
    for (size_t n = 6; n + 4 < good.size(); ++n) {
        std::vector<uint8_t> changed = good;
        changed[n] = static_cast<uint8_t>(changed[n] + 0x5B);
        Reseal(changed);
        Replay out;
        std::string error;
        if (!replay::Decode(changed, out, error)) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(DailyChallengeTest, OneDayIsOneSeedAndTheNextDayAnother) {
    const std::time_t morning = 1704067201;       // 2024-01-01 00:00:01 UTC
    const std::time_t night   = 1704067200 + 86399;  // 23:59:59 the same day
    const std::time_t next    = 1704067200 + 86400;
    EXPECT_EQ(replay::DayOf(morning), replay::DayOf(night));
    EXPECT_EQ(replay::DaySeed(replay::DayOf(morning)), replay::DaySeed(replay::DayOf(night)));
    EXPECT_EQ(replay::DayOf(next), replay::DayOf(morning) + 1);
    EXPECT_NE(replay::DaySeed(replay::DayOf(next)), replay::DaySeed(replay::DayOf(morning)));
    EXPECT_EQ(replay::DayOf(-1), -1);  // before 1970 still counts whole days
}

TEST(DailyChallengeTest, ADayIsNamedByItsUtcDate) {
    struct Case {
        int day;
        const char* name;
    };
    const Case cases[] = {{0, "1970-01-01"}, {-1, "1969-12-31"}, {19782, "2024-02-29"}, {20823, "2027-01-05"}, {47541, "2100-03-01"}};
    for (const Case& c : cases) EXPECT_EQ(replay::DayName(c.day), c.name) << c.day;
    EXPECT_EQ(replay::DayName(replay::DayOf(1704067201)), "2024-01-01");
}

TEST(ReplayLibraryTest, KeepsTheLastTwentyGamesAndEachModesBest) {
    testing_support::TempDir dir;
    replay::ReplayLibrary library(dir / "replays");
    std::string error;
    for (int i = 0; i < 25; ++i) {
        Replay r = Sample(std::vector<Frame>(10, Fixed()));
        r.dailyDay = -1;
        r.gameMode = 1;
        r.viewMode = i % 2 ? 2 : 1;
        r.recordedAt = 1704067200 + i;
        r.result.score = i == 3 ? 99999 : i * 10;
        ASSERT_FALSE(library.Save(r, error).empty()) << error;
    }
    const std::vector<std::string> games = library.Games();
    ASSERT_EQ(games.size(), replay::ReplayLibrary::kKeep);
    Replay oldest;
    ASSERT_TRUE(replay::ReadFile(games.front(), oldest, error)) << error;
    EXPECT_EQ(oldest.recordedAt, 1704067200 + 5);
    Replay best;
    ASSERT_TRUE(replay::ReadFile(library.BestPath("arcade-third"), best, error)) << error;
    EXPECT_EQ(best.result.score, 99999) << "the best outlives the game it was";
    ASSERT_TRUE(replay::ReadFile(library.BestPath("arcade-basic"), best, error)) << error;
    EXPECT_EQ(best.result.score, 240);
}

}  // namespace
