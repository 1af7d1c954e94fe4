/*
 * Finds replay paths and the day of a daily game by asking ReplayLibrary for the best game and the
 * run's recorder for the last one. A requested score must match the recorder's last result, so a
 * screen showing some other score gets the empty answer.
 */
#include "replay/KeptGames.h"

#include "replay/ReplayHooks.h"
#include "replay/ReplayLibrary.h"
#include "replay/ReplayRecorder.h"

#include "engine/platform/Platform.h"
#include "settings/SETTINGS.h"

#include <filesystem>
#include <system_error>

namespace replay {

namespace {

bool Exists(const std::string& path) {
    // With an error code the check answers false on a file system error instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string BestGameOfMode(bool daily) {
    const std::string data = engine::Platform::DataDir();
    if (!ReplayHooks::Watch || data.empty()) return "";
    const std::string mode = ReplayLibrary::ModeKey(static_cast<uint8_t>(SETTINGS::zunnGameMode()),
                                                    static_cast<uint8_t>(SETTINGS::zunnViewMode()), daily);
    const std::string best = ReplayLibrary(data + "/" + ReplayLibrary::kFolderName).BestPath(mode);
    return Exists(best) ? best : "";
}

std::string LastGameScoring(int score) {
    const ReplayRecorder* recorder = RunRecorder();
    if (!ReplayHooks::Watch || !recorder || score <= 0 || recorder->last().result.score != score) return "";
    return Exists(recorder->lastPath()) ? recorder->lastPath() : "";
}

int LastDailyScoring(int score) {
    const ReplayRecorder* recorder = RunRecorder();
    // Needs neither a kept file nor Watch, as only the day is returned.
    if (!recorder || score <= 0) return -1;
    const Replay& last = recorder->last();
    if (last.dailyDay < 0 || last.ending == Ending::Abandoned || last.result.score != score) return -1;
    return last.dailyDay;
}

}  // namespace replay
