/*
 * Pushes limits from both sides: run lengths on the command line, frame statistics, the services
 * file, message lists, log text and the keys that count as progress. Most tests walk a table of
 * cases and attach the case to the failure text. The services tests share a temporary folder, the
 * message test needs a running engine, and the memory test starts the built game as a separate
 * process, so it must run from the folder holding that program.
 */
#include "app/App.h"
#include "app/Options.h"
#include "app/RunStats.h"
#include "app/ServiceSettings.h"
#include "online/MOTDStrings.h"
#include "fixture/EngineFixture.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Puts a program name in front, as in a real argv, and drops the parsed options, since these tests
// look only at acceptance and the error text.
bool Parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "skarvers");
    app::Options o;
    return app::ParseOptions(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(OptionBoundsTest, RunLengthsOutsideTheirRangeAreRefusedWithTheRangeStated) {
    struct Case {
        std::vector<const char*> args;
        bool                     accepted;
        const char*              says;  // in the error when refused
    };
    // The accepted cases sit exactly on the limit. 9223372036854775808 is one more than a signed
    // 64-bit integer holds, so it must be refused rather than wrap, and "nan" is false in every
    // ordered comparison, so a plain below-or-above check would let it through.
    const Case cases[] = {
        {{"--frames", "1000000000"}, true, ""},
        {{"--frames", "1000000001"}, false, "from 0 to 1000000000"},
        {{"--frames", "10000000000"}, false, "from 0 to 1000000000"},
        {{"--frames", "9223372036854775808"}, false, "from 0 to 1000000000"},
        {{"--seconds", "10000000"}, true, ""},
        {{"--seconds", "1e8"}, false, "from 0 to 10000000"},
        {{"--seconds", "nan"}, false, "from 0 to 10000000"},
        // An option where a value belongs: the missing value is named, not the next option.
        {{"--start", "--data-dir", "saves"}, false, "--start needs"},
        {{"--keys", "--headless"}, false, "--keys needs"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Parse(c.args, error), c.accepted) << c.args[0] << " " << c.args[1];
        if (!c.accepted) {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
    }
}

TEST(RunStatsBoundsTest, PastTheExactFramesPercentilesStayWithinOnePercentAndTheMaximumExact) {
    app::RunStats stats;
    // Three times the exact count, so that most frames arrive after the exactly kept ones.
    const size_t  frames = app::RunStats::exactFrames * 3;
    // A ramp from 1 to 3 ms with one slow frame: p50 is 2 ms, the maximum 40 ms.
    for (size_t i = 0; i < frames; ++i) stats.AddFrame(1.0 + 2.0 * static_cast<double>(i) / static_cast<double>(frames));
    stats.AddFrame(40.0);
    EXPECT_EQ(stats.frames(), frames + 1);
    // Halfway up the ramp is 1 + 2 * 0.5 = 2 ms and 99 percent is 1 + 2 * 0.99 = 2.98 ms; the
    // tolerances are about one percent of each. The single slow frame is too rare to move either.
    EXPECT_NEAR(stats.Percentile(50), 2.0, 0.02);
    EXPECT_NEAR(stats.Percentile(99), 2.98, 0.03);
    EXPECT_EQ(stats.Max(), 40.0);
}

TEST(RunStatsBoundsTest, PeakMemoryIsThisProcesssNotTheLaunchersAcrossExec) {
    // The parent holds 400 MB, touched, when it starts the game; a run of one frame reports its peak.
    const size_t      big     = size_t{400} << 20;
    // exec replaces the shell that popen starts, so the game takes over that process, the
    // situation in which a peak could carry over from before.
    const std::string command = "exec ./skarvers --headless --frames 1 --summary --data-dir /tmp/skarvers-rss-test 2>/dev/null";
    char*             again   = static_cast<char*>(std::malloc(big));
    ASSERT_NE(again, nullptr);
    // Writing to the block makes its pages resident; memory that is only allocated would not count
    // towards the parent's peak.
    std::memset(again, 1, big);
    FILE*     pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char        buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    pclose(pipe);
    // Freed only after pclose has waited for the game, so the parent is large for the child's
    // whole life.
    std::free(again);
    std::filesystem::remove_all("/tmp/skarvers-rss-test");
    const size_t at = out.find("\"peak_rss_mb\": ");
    ASSERT_NE(at, std::string::npos) << out;
    // The limit of 300 lies below the 400 MB held by the parent, so an inherited peak fails the
    // test.
    EXPECT_LT(std::atof(out.c_str() + at + std::strlen("\"peak_rss_mb\": ")), 300.0) << out;
}

class ServicesFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name into this buffer, so it has to be a modifiable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/skarvers-services-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string File() const { return dir + "/" + ServiceSettings::s_FileName; }
    std::string dir;
};

TEST_F(ServicesFileTest, OnlyASmallRegularFileIsReadAndAnyOtherIsReported) {
    struct Case {
        const char* name;
        void (*make)(const std::string& file);
        const char* says;  // "" when the file is read without a problem
    };
    // The huge file is one byte over the limit. The last case starts with a three-byte UTF-8 mark,
    // which has to be skipped for the first key to be recognised.
    const Case cases[] = {
        {"fifo", [](const std::string& f) { mkfifo(f.c_str(), 0600); }, "not a regular file"},
        {"device", [](const std::string& f) { std::filesystem::create_symlink("/dev/urandom", f); }, "not a regular file"},
        {"folder", [](const std::string& f) { std::filesystem::create_directory(f); }, "not a regular file"},
        {"huge", [](const std::string& f) { std::ofstream(f) << std::string(ServiceSettings::s_MaxFileBytes + 1, '#'); },
         "larger than"},
        {"byte-order mark", [](const std::string& f) { std::ofstream(f) << "\xEF\xBB\xBFpackage-id = org.example.x\n"; },
         ""},
    };
    for (const Case& c : cases) {
        // Clears what the previous case made, whether file, folder or link; for the device case
        // the link goes, not its target.
        std::filesystem::remove_all(File());
        c.make(File());
        ServiceSettings          settings;
        std::vector<std::string> problems;
        settings.ReadFile(File(), problems);  // must return: a FIFO without a writer would block here
        if (*c.says == '\0') {
            EXPECT_TRUE(problems.empty()) << c.name << ": " << (problems.empty() ? "" : problems[0]);
            EXPECT_EQ(settings.packageIdentifier, "org.example.x") << c.name;
        } else {
            // One bad file gives exactly one problem, and the checks below read problems[0].
            ASSERT_EQ(problems.size(), 1u) << c.name;
            EXPECT_NE(problems[0].find(c.says), std::string::npos) << c.name << ": " << problems[0];
            EXPECT_NE(problems[0].find(ServiceSettings::s_FileName), std::string::npos) << problems[0];
        }
    }
}

// Parsing reads the device kind, so it needs the engine.
using MessageBoundsTest = EngineTest;

TEST_F(MessageBoundsTest, LongLinesAreCutAtACharacterAndTheListIsCapped) {
    std::vector<std::string> into;
    // Two bytes plus the full limit of x makes the line two bytes too long; the cut falls between
    // plain letters, so the result has exactly the limit.
    std::string              text = "\xC3\xA9" + std::string(MOTDStrings::MaxMessageBytes, 'x') + "\n";  // 2-byte start
    // The é begins on the last permitted byte. Keeping half of it would leave broken UTF-8, so the
    // whole character goes and the line ends one byte short of the limit.
    text += std::string(MOTDStrings::MaxMessageBytes - 1, 'a') + "\xC3\xA9\n";                          // cut inside é
    // Each control character turns into one space, which is why two spaces follow "bell" in the
    // expected text.
    text += "bell\x07 and \x1b[31mred\n";
    // With the three lines above this makes 103 messages, more than the list may keep.
    for (int i = 0; i < 100; ++i) text += "message " + std::to_string(i) + "\n";
    MOTDStrings::Parse(text, into);
    ASSERT_EQ(into.size(), MOTDStrings::MaxMessages);
    EXPECT_EQ(into[0].size(), MOTDStrings::MaxMessageBytes);
    EXPECT_EQ(into[1], std::string(MOTDStrings::MaxMessageBytes - 1, 'a'));
    EXPECT_EQ(into[2], "bell  and  [31mred");
    // A megabyte on one line costs what a capped line costs.
    into.clear();
    MOTDStrings::Parse(std::string(1 << 20, 'y'), into);
    ASSERT_EQ(into.size(), 1u);
    EXPECT_EQ(into[0].size(), MOTDStrings::MaxMessageBytes);
}

TEST(PrintableTest, ControlCharactersAreEscapedAndTextKept) {
    // Escapes are per character: U+009B takes two bytes in UTF-8 but comes out as a single \x9b,
    // while é and ✓ stay. That literal is split in two because a hex escape would otherwise
    // swallow the digits 31.
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain text, é and ✓", "plain text, é and ✓"},
        {"\x1b[2Jcleared", "\\x1b[2Jcleared"},
        {"two\nlines\r", "two\\x0alines\\x0d"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xC2\x9B" "31m", "c1 \\x9b31m"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Log::Printable(c.in), c.out);
}

TEST(SalvageRuleTest, TheGamesProgressKeysKeepTheLarger) {
    // The slot keys follow ModeBoard::IsTableSlotKey: 0 and 99 are slots, 100 has too many digits
    // and 07 a leading zero. "hszunnbasicLastArcadeScore" shares a prefix but has no dash, and
    // "SalvageX" shows that "Salvage" must match whole.
    const struct {
        const char* key;
        bool        progress;
    } cases[] = {
        {"CounterSet_AllTime_destroyed_asteroids_small", true}, {"CounterSet_AllTime_time_played", true},
        {"Salvage", true}, {"hszunnbasic-0", true}, {"hszunnthird-99", true}, {"hsskarversbasic-42", true},
        {"hszunnbasic-100", false}, {"hszunnbasic-07", false}, {"hszunnbasicLastArcadeScore", false},
        {"ZunnViewMode2", false}, {"WhichSkybox", false}, {"SalvageX", false}, {"DataBag_Settings/AudioSFX", false},
    };
    for (const auto& c : cases) EXPECT_EQ(app::IsProgressKey(c.key), c.progress) << c.key;
}

}  // namespace
