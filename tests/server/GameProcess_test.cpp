// The real game, headless on autopilot, against a server on a loopback port.
#include "tests/server/ServerFixture.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace {

std::string RunGame(const std::string& args) {
    const char* bin = std::getenv("SKARVERS_BIN");
    if (!bin) return "(SKARVERS_BIN is not set)";
    std::string out;
    FILE* pipe = popen((std::string(bin) + " " + args + " 2>/dev/null").c_str(), "r");
    if (!pipe) return "(cannot start the game)";
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "(the game failed)\n" + out;
}

using GameProcessTest = ServerTest;
SKARVERS_BOTH_STORES(GameProcessTest);

int GamesOver(const std::string& summary) {
    const size_t at = summary.find("\"games_over\": ");
    return at == std::string::npos ? -1 : std::atoi(summary.c_str() + at + 14);
}

// Seed 3 in a fresh data folder ends one or two games within the 900 seconds: the course of play
// also follows when the service's answers arrive (a post draws on the shared random generator for
// its identifier), and a slow build gets them on other frames.
TEST_P(GameProcessTest, FinishedGamesAndTheLaunchReachTheStoreAndTheScoreScreenReadsTheBestBack) {
    const std::string summary = RunGame("--headless --start initgame --autopilot --seconds 900 --seed 3 --data-dir " +
                                        dir_ / "game" + " --score-service " + server_->BaseUrl() +
                                        " --telemetry-service " + server_->BaseUrl() + " --summary");
    const int gamesOver = GamesOver(summary);
    ASSERT_GE(gamesOver, 1) << summary.substr(0, 400);

    const std::vector<GameSummary> games = store_->Games(10);
    ASSERT_EQ(games.size(), 1u);
    std::vector<StoredScore> scores;  // the finished games' own records, not the score screen's reports
    for (const StoredScore& s : store_->Top(games[0].gameid, 10))
        if (s.entry.Comment.empty()) scores.push_back(s);
    ASSERT_GE(scores.size(), 1u);
    EXPECT_LE(scores.size(), static_cast<size_t>(gamesOver));
    for (const StoredScore& s : scores) {
        EXPECT_GE(s.entry.Score, 2000);
        EXPECT_GT(s.entry.Time, 0.0f);
        EXPECT_EQ(s.entry.Extra.rfind("PowerupCount:", 0), 0u);
        EXPECT_GE(s.userid.size(), 8u);
        EXPECT_EQ(s.builddate, "20231202-1240");
    }
    // The launch and device events go out together, so they may arrive in either order.
    int launches = 0, devices = 0;
    for (const StoredEvent& e : store_->Events("zunn", 100)) {
        launches += e.event.rfind("AppLaunched/plays:0/", 0) == 0;
        devices += e.event.rfind("DeviceSpecifications/", 0) == 0;
    }
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(devices, 1);

    // The score screen asked for the best of its mode; how far the posts had got by then depends on
    // the machine (the headless game runs far faster than real time), so only the asking is checked
    // here; the in-process client test checks what the screen shows.
    EXPECT_EQ(GlobalHighScoreEntry::FromWire("", Best(games[0].gameid)).Score, scores[0].entry.Score);
    server_->Stop();
    EXPECT_NE(Log().find("\"path\":\"/getbestx\",\"status\":200"), std::string::npos) << Log();
}

}  // namespace
