// Whole runs of the executable: a game recorded, then played again from its file.
#include "replay/ReplayFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// The status stays -1 when the pipe cannot be opened, and is -1 too when the command does not exit
// normally, so neither passes for an expected 0 or 2.
struct Ran {
    int status = -1;
    std::string out;  // stdout
    std::string err;  // stderr
};

// Standard output comes through the pipe, while standard error goes to errFile and is read back
// only after pclose, when the command has finished writing. The redirection empties the file at
// each start, so one path can serve run after run without old messages showing up.
Ran RunGame(const std::string& args, const std::string& errFile) {
    const char* bin = std::getenv("SKARVERS_BIN");
    const std::string command = std::string(bin ? bin : "./skarvers") + " " + args + " 2>" + errFile;
    Ran r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) r.out.append(buf, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}

// The number after "key": in a summary line (the first one).
long Field(const std::string& json, const std::string& key, size_t from = 0) {
    // The opening quote is part of the search, so "score" does not match inside "recorded_score".
    // The number starts after the key, two quotes, a colon and a space: for score that is 5 + 4 =
    // 9 characters on. atol stops at the first character that is no digit, and a missing key gives
    // -999999.
    const size_t at = json.find("\"" + key + "\": ", from);
    return at == std::string::npos ? -999999 : std::atol(json.c_str() + at + key.size() + 4);
}

std::vector<std::string> Games(const std::string& dataDir) {
    std::vector<std::string> games;
    // With the error code a missing replays folder yields an empty list instead of an exception,
    // which is what a run that kept nothing needs. Only names starting with "game-" count, so the
    // best-... files stay out. Directory order is unspecified, hence the sort;
    // ExpectEachGameReplays takes the last name as the run's last game.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dataDir + "/replays", ec))
        if (e.path().filename().string().rfind("game-", 0) == 0) games.push_back(e.path().string());
    std::sort(games.begin(), games.end());
    return games;
}

struct Played {
    std::string summary;
    std::vector<std::string> games;
};

// Records one run on autopilot into the data folder under dir. The returned games are paths into
// that folder, so dir must outlive them. A bad exit code is reported with EXPECT because ASSERT
// cannot be used in a function that returns a value; callers therefore still get a result to
// check.
Played Play(const testing_support::TempDir& dir, const std::string& args) {
    Played p;
    const Ran r = RunGame("--data-dir " + (dir / "data") + " --start initgame --autopilot --summary " + args, dir / "err");
    EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
    p.summary = r.out;
    p.games = Games(dir / "data");
    return p;
}

// Plays each kept game again headless and checks it ends as recorded; the last one (the game the run
// stopped in) ends with the run's own score.
void ExpectEachGameReplays(const testing_support::TempDir& dir, const Played& p, const std::string& name) {
    // An empty list would skip the loop below and pass without checking anything.
    ASSERT_FALSE(p.games.empty()) << name << ": no replay kept";
    for (size_t i = 0; i < p.games.size(); ++i) {
        // Only the file is passed on: no seed, view, platform or mode. Whatever the game needs to
        // end the same way has to come from the replay itself.
        const Ran r = RunGame("--headless --summary --replay " + p.games[i], dir / "err");
        ASSERT_EQ(r.status, 0) << name << " " << p.games[i] << "\n" << r.err;
        // The summary can hold a score outside this object too, so the searches below start at its
        // position.
        const size_t at = r.out.find("\"replay\": {");
        ASSERT_NE(at, std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\"replay\": {\"matches\": true", at), std::string::npos) << name << ": " << r.out.substr(at);
        EXPECT_EQ(Field(r.out, "score", at), Field(r.out, "recorded_score", at)) << name;
        // The run stopped in its last kept game (unless a game ended and the next scored nothing).
        const bool stoppedInIt = i + 1 == p.games.size() && Field(r.out, "score", at) > 0 &&
                                 r.out.find("\"ending\": \"abandoned\"", at) != std::string::npos;
        // Only a game cut off by the end of the run shares its score with the run's summary. If
        // the last kept game ended by itself, the run may have gone on into another one that
        // scored nothing and was not kept.
        if (stoppedInIt) {
            EXPECT_EQ(Field(r.out, "score", at), Field(p.summary, "score")) << name;
        }
    }
}

TEST(ReplayRunTest, EveryModeViewAndPlatformPlaysBackToTheSameEnd) {
    struct Case {
        const char* name;
        const char* args;
    };
    const Case cases[] = {
        {"arcade, top-down, seed 5", "--headless --seconds 120 --seed 5 --view basic"},
        {"arcade, chase view, seed 11", "--headless --seconds 120 --seed 11 --view third"},
        {"television, seed 3", "--headless --seconds 120 --seed 3 --platform tv --view basic"},
        {"touch, chase view, seed 9", "--headless --seconds 120 --seed 9 --platform touch --view third"},
        {"campaign, seed 7", "--headless --seconds 150 --seed 7 --enable-campaign --game-mode campaign"},
        {"unseeded", "--headless --seconds 60"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that Games lists only what this case recorded.
        testing_support::TempDir dir;
        ExpectEachGameReplays(dir, Play(dir, c.args), c.name);
    }
}

TEST(ReplayRunTest, AWindowedGameWithItsRealFrameStepsPlaysBackHeadless) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    testing_support::TempDir dir;
    const Played p = Play(dir, "--seconds 12 --seed 5 --window 640x360");
    ASSERT_GE(p.games.size(), 1u);  // on a loaded machine long steps may end a first game in the time
    replay::Replay r;
    std::string error;
    ASSERT_TRUE(replay::ReadFile(p.games[0], r, error)) << error;
    // 600 frames in 12 s is an average of 50 a second.
    EXPECT_GT(r.frames.size(), 600u);
    EXPECT_EQ(r.frames.front().width, 640);
    ExpectEachGameReplays(dir, p, "windowed");
    // The window's replay itself: played in a window at 4x, paused a while and resumed, it ends as
    // recorded too (the viewer's keys count its own polls).
    const Ran shown = RunGame("--summary --keys 5:Alpha4,40:Space,100:Space --replay " + p.games[0], dir / "err");
    EXPECT_NE(shown.out.find("\"replay\": {\"matches\": true"), std::string::npos) << shown.out << shown.err;
}

// A file that cannot be opened gives an empty string, so two missing files would compare equal.
// Callers must check for empty before comparing.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ReplayRunTest, SeenFromTheOtherViewAGameStillEndsAsRecorded) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    struct Case {
        const char* name;
        const char* args;
    };
    const Case cases[] = {
        {"a top-down game", "--headless --seconds 20 --seed 5 --view basic"},
        {"a chase-view game", "--headless --seconds 20 --seed 11 --view third"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const Played p = Play(dir, c.args);
        ASSERT_EQ(p.games.size(), 1u);
        // Switched back and forth, at 4x, paused (and switched while paused) and at 2x.
        const Ran shown = RunGame("--summary --keys 5:V,30:Alpha4,60:Space,90:V,120:Space,200:V,300:Alpha2,400:V,500:Alpha4 --replay " +
                                  p.games[0], dir / "err");
        const size_t at = shown.out.find("\"replay\": {");
        ASSERT_NE(at, std::string::npos) << shown.out << shown.err;
        EXPECT_NE(shown.out.find("\"replay\": {\"matches\": true", at), std::string::npos) << shown.out.substr(at);
        EXPECT_EQ(Field(shown.out, "score", at), Field(shown.out, "recorded_score", at));
        // Also guards the comparison above: if both fields were missing, both would read -999999
        // and count as equal.
        EXPECT_GT(Field(shown.out, "score", at), 0);
        // The same frame as played, from the other view, and switched there and back; at 4x the
        // captured frame is one the speed would skip, and is drawn all the same.
        const auto shot = [&](const std::string& keys, const std::string& name) {
            const std::string png = dir / name;
            const Ran r = RunGame("--frames 302 --screenshot " + png + (keys.empty() ? "" : " --keys " + keys) + " --replay " + p.games[0],
                                  dir / "err");
            EXPECT_EQ(r.status, 0) << r.err;
            return FileBytes(png);
        };
        const std::string played = shot("", "played.png");
        ASSERT_FALSE(played.empty());
        // One V at frame 5 leaves the other view on at frame 302, so the bytes must differ. A
        // second V at frame 10 must bring back the very same PNG, which means no trace of the
        // switch may remain in the picture.
        EXPECT_NE(shot("5:V", "other.png"), played);
        EXPECT_EQ(shot("5:V,10:V", "back.png"), played);
        EXPECT_FALSE(shot("5:V,6:Alpha4", "fast.png").empty());
    }
}

TEST(ReplayRunTest, TwoDailyGamesOnOneDayAreTheSameGame) {
    testing_support::TempDir a, b;
    const Played first = Play(a, "--headless --seconds 40 --daily --seed 1 --view basic");
    const Played second = Play(b, "--headless --seconds 40 --daily --seed 2 --view basic");
    ASSERT_EQ(first.games.size(), 1u);
    ASSERT_EQ(second.games.size(), 1u);
    replay::Replay x, y;
    std::string error;
    ASSERT_TRUE(replay::ReadFile(first.games[0], x, error)) << error;
    ASSERT_TRUE(replay::ReadFile(second.games[0], y, error)) << error;
    // The lower bound rules out two days left at zero, which would be equal as well.
    EXPECT_GE(x.dailyDay, 19000);
    EXPECT_EQ(x.dailyDay, y.dailyDay);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(x.random[i], y.random[i]) << "the day's seed, whatever the run's";
    EXPECT_EQ(x.result.score, y.result.score);
    EXPECT_TRUE(std::filesystem::exists(a / "data/replays/best-daily-basic.skrv"));
    ExpectEachGameReplays(a, first, "daily");
}

TEST(ReplayRunTest, AGameQuitWithoutAPointLeavesNoReplay) {
    testing_support::TempDir dir;
    // Two seconds in, before the pilot has hit anything; the run ends with the game.
    const Played p = Play(dir, "--headless --seconds 2 --seed 5");
    // A summary without the field would read -999999, so this also proves that the run printed its
    // score.
    EXPECT_EQ(Field(p.summary, "score"), 0);
    EXPECT_TRUE(p.games.empty());
}

TEST(ReplayRunTest, ARefusedFileIsOneLineAndExitTwo) {
    testing_support::TempDir dir;
    const Played p = Play(dir, "--headless --seconds 30 --seed 5");
    ASSERT_EQ(p.games.size(), 1u);
    std::ifstream in(p.games[0], std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<char> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;
        std::vector<char> bytes;
    };
    std::vector<char> flipped = good;
    // A single flipped bit in the middle leaves length and beginning intact, so the damage has to
    // be noticed in the content.
    flipped[flipped.size() / 2] ^= 1;
    std::vector<char> newer = good;
    newer[4] = 9;
    const Case cases[] = {
        {"truncated", std::vector<char>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 3))},
        {"damaged", flipped},
        {"newer", newer},
        {"foreign", std::vector<char>{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::string file = dir / (std::string(c.name) + ".skrv");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game opens it.
        std::ofstream(file, std::ios::binary).write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        const Ran r = RunGame("--headless --summary --replay " + file, dir / "err");
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_TRUE(r.out.empty()) << c.name;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(file), std::string::npos) << c.name << ": " << r.err;
    }
    const Ran missing = RunGame("--headless --replay " + (dir / "none.skrv"), dir / "err");
    EXPECT_EQ(missing.status, 2);
}

// ---- kept games shown inside a run ----

// The "watched" list of a summary: each showing's "replay" object, in order.
std::vector<std::string> Watched(const std::string& summary) {
    std::vector<std::string> shown;
    // Without a "watched" list the result is empty. Otherwise each piece runs from {"matches" to
    // the next closing brace, so this relies on the objects holding no nested braces.
    size_t at = summary.find("\"watched\": [");
    if (at == std::string::npos) return shown;
    while ((at = summary.find("{\"matches\"", at + 1)) != std::string::npos) shown.push_back(summary.substr(at, summary.find('}', at) - at + 1));
    return shown;
}

bool Matches(const std::string& shown) { return shown.find("\"matches\": true") != std::string::npos; }

std::string FinalScene(const std::string& summary) {
    // The name starts 10 characters on, the length of "scene": " with its quotes, colon and space,
    // and runs to the next quote.
    const size_t at = summary.find("\"scene\": \"");
    return at == std::string::npos ? "" : summary.substr(at + 10, summary.find('"', at + 10) - at - 10);
}

TEST(WatchInsideARunTest, TheScoreScreensWatchPlaysTheBestGameThroughAndTheScreenCarriesOn) {
    testing_support::TempDir dir;
    const Played p = Play(dir, "--headless --seconds 60 --seed 5");
    ASSERT_EQ(p.games.size(), 1u);
    const Ran r = RunGame("--headless --summary --data-dir " + (dir / "data") + " --start highscores --keys 30:W --frames 120", dir / "err");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> shown = Watched(r.out);
    ASSERT_EQ(shown.size(), 1u) << r.out;
    EXPECT_TRUE(Matches(shown[0])) << shown[0];
    // The key comes at frame 30 of 120, which leaves far fewer frames than a 60 s game has. Equal
    // scores therefore show that the run's frame limit does not cut the showing short.
    EXPECT_EQ(Field(shown[0], "score"), Field(p.summary, "score"));
    EXPECT_EQ(FinalScene(r.out), "highscores") << "back where it was";
    EXPECT_EQ(Games(dir / "data"), p.games) << "watching keeps no game";
}

TEST(WatchInsideARunTest, AnIdleMainMenuShowsTheBestRunInsteadOfTheStoryAndComesBack) {
    struct Case {
        const char* name;
        const char* played;  // "" for a data folder that keeps no game
        size_t      shown;   // in 45 s: the 60-second game twice, 20 s apart
        const char* scene;
    };
    const Case cases[] = {
        {"a game kept", "--headless --seconds 60 --seed 5", 2, "mainmenu"},
        {"none kept", "", 0, "intro2"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        // An empty string skips the recording, so the menu finds no kept game and is expected to
        // move on to intro2.
        if (*c.played) {
            ASSERT_FALSE(Play(dir, c.played).games.empty()) << c.name;
        }
        const Ran r = RunGame("--headless --summary --data-dir " + (dir / "data") + " --start mainmenu --seconds 45", dir / "err");
        ASSERT_EQ(r.status, 0) << c.name << "\n" << r.err;
        const std::vector<std::string> shown = Watched(r.out);
        EXPECT_EQ(shown.size(), c.shown) << c.name << ": " << r.out;
        for (const std::string& s : shown) EXPECT_TRUE(Matches(s)) << c.name << ": " << s;
        EXPECT_EQ(FinalScene(r.out), c.scene) << c.name;
    }
}

TEST(WatchInsideARunTest, AWindowedRunShowsTheGameInItsWindowAndGoesOn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    testing_support::TempDir dir;
    ASSERT_EQ(Play(dir, "--headless --seconds 8 --seed 5").games.size(), 1u);
    // The run is limited to 3 s while the kept game comes from an 8 s run, and the showing must
    // still match and return to the score screen.
    const Ran r = RunGame("--summary --window 640x360 --data-dir " + (dir / "data") + " --start highscores --keys 30:W --seconds 3", dir / "err");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> shown = Watched(r.out);
    ASSERT_EQ(shown.size(), 1u) << r.out << r.err;
    EXPECT_TRUE(Matches(shown[0])) << shown[0];
    EXPECT_EQ(FinalScene(r.out), "highscores");
}

}  // namespace
