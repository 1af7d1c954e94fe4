#pragma once

#include "engine/context/Context.h"
#include "engine/core/Event.h"

#include <functional>
#include <string>

// What the hooks below hold, in the run's context: a run's recorder and player join its own, and a
// replay watched inside a run (a second context) never answers the first one's screens.
struct ReplayHookValues {
    std::function<bool(int& x, int& y)>                   replayedSector;
    std::function<void()>                                 playDaily;
    std::function<void(const std::string& file, bool)>    watch;
    static ReplayHookValues& Get();  // the current context's
};

// What the screens that take part in play tell the replays, and ask of them. The galaxy map is one: the
// sector a campaign player picks is part of the game, and a replay must pick it again in the same frame.
// The app's recorder and player join at boot; with neither, nothing listens and nothing is asked.
class ReplayHooks {
    template <auto Member>
    using Field = engine::ContextField<ReplayHookValues, Member>;

public:
    static constexpr engine::ContextEvent<int, int> SectorEntered{};  // the galaxy map entered sector (x, y)
    // While a replay plays: the sector the recorded player entered in this frame, if one (true); the
    // galaxy map then takes no input of its own.
    static constexpr Field<&ReplayHookValues::replayedSector> ReplayedSector{};
    // Starts today's daily challenge (the menus' "DAILY"); unset in a run that keeps no replays.
    static constexpr Field<&ReplayHookValues::playDaily> PlayDaily{};
    // Shows a kept game, then comes back to the screen that asked, as it was (the high-score screen's
    // "WATCH", the main menu's idle return). The flag: any key, click or touch ends the showing (an
    // attract loop) rather than only the viewer's own keys. Unset where a run cannot show one (a
    // replay's own run, the browser).
    static constexpr Field<&ReplayHookValues::watch> Watch{};
};
