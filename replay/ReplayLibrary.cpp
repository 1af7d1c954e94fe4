/*
 * Keeps finished games on disk as one file each, plus a copy of the best game per mode. Saving
 * writes the new game first, then compares it with its mode's best, then prunes old games by name
 * order, so the time stamp in the name decides what goes.
 */
#include "replay/ReplayLibrary.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace replay {

namespace fs = std::filesystem;

namespace {

// Fixed-width fields, largest unit first, make plain string order match time order.
std::string UtcStamp(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

std::string ReplayLibrary::ModeKey(const Replay& replay) { return ModeKey(replay.gameMode, replay.viewMode, replay.dailyDay >= 0); }

std::string ReplayLibrary::ModeKey(uint8_t gameMode, uint8_t viewMode, bool daily) {
    const std::string view = viewMode == 2 ? "third" : "basic";
    if (daily) return "daily-" + view;
    return (gameMode == 2 ? "campaign-" : "arcade-") + view;
}

std::string ReplayLibrary::BestPath(const std::string& modeKey) const {
    return (fs::path(folder_) / ("best-" + modeKey + kExtension)).string();
}

std::vector<std::string> ReplayLibrary::Games() const {
    std::vector<std::string> games;
    std::error_code ec;
    // A folder that can't be opened sets ec and gives an empty list.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The prefix test leaves out the "best-" copies, so pruning can't remove them.
        if (name.rfind("game-", 0) == 0 && it->path().extension() == kExtension) games.push_back(it->path().string());
    }
    std::sort(games.begin(), games.end());  // the names sort by time
    return games;
}

std::string ReplayLibrary::Save(const Replay& replay, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const std::string stem = "game-" + UtcStamp(replay.recordedAt) + "-";
    std::string path;
    for (int n = 1; n < 1000; ++n) {
        const std::string candidate = (fs::path(folder_) / (stem + (n < 10 ? "0" : "") + std::to_string(n) + kExtension)).string();
        if (!fs::exists(candidate, ec)) {
            path = candidate;
            break;
        }
    }
    if (path.empty()) {
        error = "no free name in " + folder_;
        return "";
    }
    if (!WriteFile(path, replay, error)) return "";

    const std::string best = BestPath(ModeKey(replay));
    Replay kept;
    std::string why;
    // An unreadable or absent best counts as beaten. A tie keeps the earlier game, while a later
    // daily day replaces the kept one whatever its score.
    const bool beats = !ReadFile(best, kept, why) || replay.result.score > kept.result.score ||
                       (replay.dailyDay >= 0 && replay.dailyDay > kept.dailyDay);
    if (beats) fs::copy_file(path, best, fs::copy_options::overwrite_existing, ec);

    std::vector<std::string> games = Games();
    // Adding kKeep to i avoids unsigned wrap-around with few games: 23 files remove indexes 0 to
    // 2, 5 files remove none.
    for (size_t i = 0; i + kKeep < games.size(); ++i) fs::remove(games[i], ec);
    return path;
}

}  // namespace replay
