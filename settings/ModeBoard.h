#pragma once

#include "settings/ZunnGameMode.h"
#include "settings/ZunnViewMode.h"

#include <string>

// The score table of each combination of game and view mode: the prefix of its keys in the store
// (the local table, the mode's last score) and its platform leaderboard. Kept with the modes, since
// both the game state and the high-score tables key their records by it.
struct ModeBoard {
    ZunnGameMode game;
    ZunnViewMode view;
    const char*  prefix;
    const char*  leaderboard;  // "" where the platform has none

    // The board of the current modes; an "unknown" one for a combination without a table.
    static const ModeBoard& Current();
    // Whether `key` is a slot of some table: a prefix, "-" and a slot number 0..99.
    static bool IsTableSlotKey(const std::string& key);
};
