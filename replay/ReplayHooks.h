#pragma once

#include "engine/core/Event.h"

#include <functional>

// What the screens that take part in play tell the replays, and ask of them. The galaxy map is one: the
// sector a campaign player picks is part of the game, and a replay must pick it again in the same frame.
// The app's recorder and player join at boot; with neither, nothing listens and nothing is asked.
class ReplayHooks {
public:
    static engine::Event<int, int> SectorEntered;                  // the galaxy map entered sector (x, y)
    // While a replay plays: the sector the recorded player entered in this frame, if one (true); the
    // galaxy map then takes no input of its own.
    static std::function<bool(int& x, int& y)> ReplayedSector;
    // Starts today's daily challenge (the menus' "DAILY"); unset in a run that keeps no replays.
    static std::function<void()> PlayDaily;
};
