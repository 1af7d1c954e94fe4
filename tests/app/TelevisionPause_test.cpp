// A television game paused with the pad and taken through the overlay's questions, run as the
// executable with scripted pad presses: the paused game must survive every answer that keeps it,
// and its score is recorded when the player quits it.
#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string RunSummary(const std::string& arguments, const testing_support::TempDir& dir) {
    const char* bin = std::getenv("SKARVERS_BIN");
    const std::string command = std::string(bin ? bin : "./skarvers") + " --headless --platform tv --view basic " +
                                "--start initgame --summary --data-dir " + dir.path() + " " + arguments + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
        pclose(pipe);
    }
    return out;
}

// The number after `"field": ` at its first (this game's) or second (all games') occurrence.
double Field(const std::string& summary, const std::string& field, int occurrence = 1) {
    size_t at = 0;
    for (int i = 0; i < occurrence; ++i) {
        at = summary.find("\"" + field + "\": ", at);
        if (at == std::string::npos) return -1.0;
        at += field.size() + 4;
    }
    return std::atof(summary.c_str() + at);
}

// Pause at frame 300, Back ("QUIT APP?"), A on NO!, A again: the second A lands on the pause
// list's RESUME, so the game plays on to the end of the run.
TEST(TelevisionPauseTest, NoToQuitAppKeepsThePausedGameAndResumeRunsIt) {
    testing_support::TempDir dir;
    const std::string out = RunSummary("--frames 900 --keys 300:PadStart,340:PadBack,380:PadA,420:PadA", dir);
    ASSERT_NE(out.find("\"frames\": 900"), std::string::npos) << out;
    EXPECT_NE(out.find("\"scene\": \"playing_micro\""), std::string::npos) << "still in the game";
    EXPECT_EQ(Field(out, "games_over"), 0.0);
    // 900 frames less the 2 s of the start, the 2 s paused and the game's own start.
    EXPECT_GT(Field(out, "time_played"), 10.0) << "the clock runs again after RESUME";
}

// The same way in, then a second pause quits the game: it ends as a game, and its play is added to
// the all-time counters.
TEST(TelevisionPauseTest, QuittingTheKeptGameRecordsIt) {
    testing_support::TempDir dir;
    const std::string out = RunSummary("--frames 900 --keys 300:PadStart,340:PadBack,380:PadA,420:PadA,"
                                       "600:PadStart,640:PadDPadDown,660:PadDPadDown,680:PadA,700:PadDPadUp,720:PadA",
                                       dir);
    ASSERT_NE(out.find("\"frames\": 900"), std::string::npos) << out;
    EXPECT_EQ(Field(out, "games_over"), 1.0);
    EXPECT_NE(out.find("\"scene\": \"mainmenu_tv\""), std::string::npos) << "a television's game over opens its menu";
    const double played = Field(out, "time_played", 2);
    EXPECT_GT(played, 6.0) << "both stretches of play are in the all-time counters";
    EXPECT_EQ(played, Field(out, "time_played", 1));
}

}  // namespace
