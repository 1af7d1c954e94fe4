#pragma once

#include "replay/ReplayFile.h"

#include <string>
#include <vector>

// The replay folder of the data folder: each game as "game-<UTC time>-<n>.skrv", the last kKeep of them
// kept, and the best game of each mode as "best-<mode>.skrv" (the highest score; the earlier on a tie).
namespace replay {

class ReplayLibrary {
public:
    static constexpr size_t kKeep = 20;
    static constexpr const char* kFolderName = "replays";
    static constexpr const char* kExtension = ".skrv";

    explicit ReplayLibrary(std::string folder) : folder_(std::move(folder)) {}

    // Writes the game, makes it its mode's best when it beats the one kept, prunes the older games.
    // Returns the game's path; "" with `error` when it could not be written.
    std::string Save(const Replay& replay, std::string& error);

    // "arcade-basic", "arcade-third", "campaign-basic", "campaign-third", or "daily-" and the view.
    static std::string ModeKey(const Replay& replay);
    static std::string ModeKey(uint8_t gameMode, uint8_t viewMode, bool daily);
    std::string BestPath(const std::string& modeKey) const;
    std::vector<std::string> Games() const;   // the games kept, oldest first

private:
    std::string folder_;
};

}  // namespace replay
