/*
 * Checks the option parser, the frame-time statistics, and the exit codes and output of the built
 * executable. The parser tests go through Parse and then read either the filled Options or the
 * error text. The statistics test starts no process: it feeds known numbers to RunStats and
 * JsonLine. The last test starts the real binary through RunBinary, so it needs SKARVERS_BIN or a
 * ./skarvers in the working directory, and its headless runs share one temporary data folder.
 */
#include "app/Options.h"
#include "app/RunStats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The parser gets an argc and argv as main would, so a program name goes in front; without it the
// first option would stand in that place. The list is taken by value, so the caller's copy stays
// as it was and BadInputNamesTheOption can still print args[0].
bool Parse(std::vector<const char*> args, app::Options& o, std::string& error) {
    args.insert(args.begin(), "skarvers");
    return app::ParseOptions(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(OptionsTest, ParsesEveryOption) {
    app::Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "--frames", "600", "--seconds", "2.5", "--seed", "3", "--start", "initgame",
                       "--keys", "60:Return,1-9:Space", "--platform", "touch", "--data-dir", "/tmp/x", "--summary",
                       "--autopilot", "--window", "960x540", "--fullscreen", "--screenshot", "shot.png"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 600);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_TRUE(o.seeded);
    EXPECT_EQ(o.seed, 3u);
    EXPECT_EQ(o.start, "initgame");
    EXPECT_EQ(o.keys, "60:Return,1-9:Space");
    EXPECT_EQ(o.platform, "touch");
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_TRUE(o.summary);
    EXPECT_TRUE(o.autopilot);
    EXPECT_EQ(o.windowWidth, 960);
    EXPECT_EQ(o.windowHeight, 540);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.screenshot, "shot.png");
}

TEST(OptionsTest, ServiceOptionsKeepTheirOrderAndAreChecked) {
    app::Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--score-service", "https://scores.example/", "--dev", "--link-url", "website=https://www.example/",
                       "--telemetry-service", "http://127.0.0.1:9/", "--motd-base", "https://news.example/motd/"},
                      o, error))
        << error;
    using P = std::pair<std::string, std::string>;
    // Names lose their dashes and keep the command line's order, even across different options.
    // --dev takes no value, so the list carries "true" for it.
    EXPECT_EQ(o.services, (std::vector<P>{{"score-service", "https://scores.example/"}, {"dev", "true"},
                                          {"link-url", "website=https://www.example/"},
                                          {"telemetry-service", "http://127.0.0.1:9/"},
                                          {"motd-base", "https://news.example/motd/"}}));
}

TEST(OptionsTest, BadInputNamesTheOption) {
    struct Case { std::vector<const char*> args; const char* mentions; };
    const std::vector<Case> cases = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--frames"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--seconds", "soon"}, "--seconds"},
        {{"--seconds", "-3"}, "--seconds"},
        {{"--seed", "-5"}, "--seed"},
        {{"--platform", "fridge"}, "--platform"},
        {{"--data-dir"}, "--data-dir"},
        {{"--start", ""}, "--start"},
        {{"--window", "800"}, "--window"},
        {{"--window", "10x10"}, "--window"},
        {{"--window", "800x600x2"}, "--window"},
        {{"--screenshot"}, "--screenshot"},
        {{"--score-service", "http://scores.example/"}, "--score-service"},
        {{"--telemetry-service"}, "--telemetry-service"},
        {{"--link-url", "fridge=https://x.example/"}, "--link-url"},
    };
    for (const Case& c : cases) {
        app::Options o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(OptionsTest, ControlAndAccessibilityOptions) {
    app::Options o;
    std::string  error;
    // Negative means the command line said nothing, which must stay distinct from 0: --no-captions
    // sets captions to 0, an explicit choice.
    ASSERT_FALSE(o.reduceFlashes >= 0 || o.textSize >= 0 || o.captions >= 0 || o.toggleThrust >= 0)
        << "by default the stored choices stand";
    ASSERT_TRUE(Parse({"--bind", "thrust=W", "--bind", "fire=PadX", "--reduce-flashes", "--text-size", "125",
                       "--no-captions", "--toggle-thrust"},
                      o, error))
        << error;
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(o.binds, (std::vector<P>{{"thrust", "W"}, {"fire", "PadX"}}));
    EXPECT_EQ(o.reduceFlashes, 1);
    EXPECT_EQ(o.textSize, 125);
    EXPECT_EQ(o.captions, 0);
    EXPECT_EQ(o.toggleThrust, 1);

    struct Case { std::vector<const char*> args; const char* mentions; };
    // Most of these expect the reason and not just the option's name, since --bind can fail in
    // several ways. A missing = and an empty key after it lead to the same ACTION=KEY hint.
    const std::vector<Case> cases = {
        {{"--bind", "warp=W"}, "unknown action 'warp'"},
        {{"--bind", "thrust=Wobble"}, "unknown key 'Wobble'"},
        {{"--bind", "thrust"}, "ACTION=KEY"},
        {{"--bind", "pause=PadY"}, "pause keeps the pad's own buttons"},
        {{"--bind", "thrust="}, "ACTION=KEY"},
        {{"--bind"}, "--bind"},
        {{"--text-size", "110"}, "--text-size"},
        {{"--text-size", "175"}, "--text-size"},
    };
    for (const Case& c : cases) {
        app::Options bad;
        EXPECT_FALSE(Parse(c.args, bad, error)) << c.args.back();
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(RunStatsTest, PercentilesAndJson) {
    app::RunStats stats;
    // Percentiles are interpolated between sorted samples. The values 1 to 100 span 99 steps: 50 %
    // is 49.5 steps, halfway between 50 and 51, so 50.5; 99 % is 98.01 steps, so 99.01. With no
    // samples the result is 0.
    for (int i = 1; i <= 100; ++i) stats.AddFrame(i);
    EXPECT_NEAR(stats.Percentile(50), 50.5, 1e-9);
    EXPECT_NEAR(stats.Percentile(99), 99.01, 1e-9);
    EXPECT_EQ(stats.Max(), 100.0);
    EXPECT_EQ(app::RunStats().Percentile(50), 0.0);

    app::JsonLine line;
    line.Add("scene", std::string("a\"b\\c\n")).Add("n", 3L).Add("list", std::vector<std::string>{"x", "y"});
    EXPECT_EQ(line.str(), R"({"scene": "a\"b\\c\n", "n": 3, "list": ["x", "y"]})");
}

// Runs the built executable and returns its exit code and standard output.
int RunBinary(const std::string& args, std::string& out) {
    const char* bin = std::getenv("SKARVERS_BIN");
    if (!bin) bin = "./skarvers";
    const std::string command = std::string(bin) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    // The output is read to its end before this wait, so the child cannot hang on a full pipe. A
    // command that did not exit normally gives -1, which matches no expected code.
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ExecutableTest, HeadlessRunPrintsTheSummaryAndBadOptionsExitTwo) {
    char dir[] = "/tmp/skarvers-app-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string out;
    // 600 frames must come out as 10.000 s of game time, so a headless run counts 60 frames to the
    // second.
    ASSERT_EQ(RunBinary("--headless --frames 600 --seed 1 --summary --data-dir " + std::string(dir), out), 0);
    for (const char* field : {"\"frames\": 600", "\"game_time_s\": 10.000", "\"scene\": ", "\"objects\": ",
                              "\"frame_ms\": {\"p50\": ", "\"p99\": ", "\"max\": ", "\"peak_rss_mb\": "})
        EXPECT_NE(out.find(field), std::string::npos) << field << " missing in " << out;

    std::string help;
    ASSERT_EQ(RunBinary("--help", help), 0);
    for (const char* option : {"--headless", "--frames", "--seconds", "--seed", "--start", "--keys", "--platform",
                               "--data-dir", "--summary", "--help", "--version", "--window", "--fullscreen",
                               "--screenshot", "--autopilot", "--score-service", "--telemetry-service",
                               "--motd-base", "--link-url", "--dev", "--bind", "--reduce-flashes", "--text-size",
                               "--captions", "--toggle-thrust", "--hold-thrust"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    for (const char* padName : {"PadA", "PadStart", "PadDPadUp", "LeftStickUp", "RightTrigger", "Pads=N"})
        EXPECT_NE(help.find(padName), std::string::npos) << padName << ": the pad's --keys names are listed";

    for (const char* action : {"turn-left", "turn-right", "thrust", "fire", "phase", "pause", "accept", "back"})
        EXPECT_NE(help.find(action), std::string::npos) << action << ": the actions of --bind are listed";

    std::string ignored;
    EXPECT_EQ(RunBinary("--frames nine", ignored), 2);
    EXPECT_EQ(RunBinary("--headless --frames 2 --bind warp=W --data-dir " + std::string(dir), ignored), 2);
    EXPECT_EQ(RunBinary("--headless --frames 2 --bind thrust=W --data-dir " + std::string(dir), ignored), 0);
    // The run lasts 2 frames, yet the unknown key set for frame 5 must still give exit code 2: key
    // names are checked even when their frame never comes.
    EXPECT_EQ(RunBinary("--headless --frames 2 --keys 5:NoSuchKey --data-dir " + std::string(dir), ignored), 2);
    EXPECT_EQ(RunBinary("--headless --frames 2 --start nowhere --data-dir " + std::string(dir), ignored), 2);
    std::filesystem::remove_all(dir);
}

}  // namespace
