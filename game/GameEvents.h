#pragma once

#include "engine/context/Context.h"
#include "engine/core/Event.h"

#include <functional>
#include <string>

// What the rules ask of the layers above: the run's answers (a slot of the current context).
struct GameEventsState {
    static GameEventsState& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<GameEventsState, Member>;

    std::function<bool()>        TelevisionPhazePressed{};
    std::function<std::string()> PauseKeyName{};
    std::function<std::string()> PhaseKeyName{};
    bool                         ReplayDrives = false;
};

// What the rules announce to the layers above them. The rules raise; the presentation, high-score,
// campaign and online layers listen, each from its Register...Hooks() function at start-up. Raised with
// nobody listening (a rule tested alone), an announcement is lost and the rule goes on unchanged.
// Listeners run at once, inside the rule that raised them, so what they make appears in the same frame.
class GameEvents {
public:
    // The lines of the sliding messages the rules use, counted down from the top of the screen.
    static constexpr int LineForPowerups = 3;
    static constexpr int LineForGameOver = 5;

    static constexpr engine::ContextEvent<const std::string&, int> Message{};        // a one-line announcement on a line
    static constexpr engine::ContextEvent<>                        ClearMessages{};  // every announcement still showing goes
    static constexpr engine::ContextEvent<>                        SaucerAlert{};    // a saucer came in (third-person view)
    static constexpr engine::ContextEvent<float>                   DeathFlash{};     // the ship was lost; intensity 0..1
    static constexpr engine::ContextEvent<>                        PhazeFlash{};     // the ship jumps out or back in
    static constexpr engine::ContextEvent<int>                     ScoreFinished{};  // a game ended with this score
    static constexpr engine::ContextEvent<>                        GameEnded{};      // after the score, before the next scene
    static constexpr engine::ContextEvent<>                        ShipLostInCampaign{};  // with ships left: the galaxy map
    static constexpr engine::ContextEvent<const std::string&>      Telemetry{};      // an event text for the telemetry service
    // A game's state was just reset for its first frame (a replay recorder starts here, a replay picks up).
    static constexpr engine::ContextEvent<>                        GameBegan{};
    // The ship is about to act on this frame's commanded inputs of STATE (a recorder reads them, a replay
    // writes them): the one moment each frame where what the player asked for meets the rules.
    static constexpr engine::ContextEvent<>                        ShipReadsCommands{};

    // What the rules ask of the input layer. Did the television remote's phase-out button go down this
    // frame? Unset, it never did.
    static constexpr GameEventsState::Field<&GameEventsState::TelevisionPhazePressed> TelevisionPhazePressed{};
    // The desktop's pause hint: the keys the player chose for pausing and phasing, as the hint names
    // them ("ESC", "TAB"); unset, the hint names the default keys.
    static constexpr GameEventsState::Field<&GameEventsState::PauseKeyName> PauseKeyName{};
    static constexpr GameEventsState::Field<&GameEventsState::PhaseKeyName> PhaseKeyName{};
    // A recorded game drives this run (a replay): the hints that name the player's keys are not
    // drawn, since the viewer names its own; nothing else changes, so the game goes as recorded.
    static constexpr GameEventsState::Field<&GameEventsState::ReplayDrives> ReplayDrives{};

};

// The game state joins the settings: a mode change reads the last score of the new mode.
void RegisterGameHooks();
