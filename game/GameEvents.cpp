/*
 * Defines the event channels and query hooks through which the game rules reach other layers.
 * Rules raise the events and call the hooks, while a mode change in the settings flows the other
 * way, into the game state.
 */
#include "game/GameEvents.h"

#include "game/STATE.h"
#include "settings/SETTINGS.h"

engine::Event<const std::string&, int> GameEvents::Message;
engine::Event<>                        GameEvents::ClearMessages;
engine::Event<>                        GameEvents::SaucerAlert;
engine::Event<float>                   GameEvents::DeathFlash;
engine::Event<>                        GameEvents::PhazeFlash;
engine::Event<int>                     GameEvents::ScoreFinished;
engine::Event<>                        GameEvents::GameEnded;
engine::Event<>                        GameEvents::ShipLostInCampaign;
engine::Event<const std::string&>      GameEvents::Telemetry;
engine::Event<>                        GameEvents::GameBegan;
engine::Event<>                        GameEvents::ShipReadsCommands;
std::function<bool()>                  GameEvents::TelevisionPhazePressed;
std::function<std::string()>           GameEvents::PauseKeyName;
std::function<std::string()>           GameEvents::PhaseKeyName;

// Setting a hook to nullptr makes it an empty std::function again, the unset state that callers
// must test for before calling it.
void GameEvents::ResetForTests() {
    Message.Clear();
    ClearMessages.Clear();
    SaucerAlert.Clear();
    DeathFlash.Clear();
    PhazeFlash.Clear();
    ScoreFinished.Clear();
    GameEnded.Clear();
    ShipLostInCampaign.Clear();
    Telemetry.Clear();
    GameBegan.Clear();
    ShipReadsCommands.Clear();
    TelevisionPhazePressed = nullptr;
    PauseKeyName           = nullptr;
    PhaseKeyName           = nullptr;
}

// From registration on, each mode change replaces the last score held in STATE with the one stored
// for the mode now selected.
void RegisterGameHooks() {
    SETTINGS::ModeChanged.Listen("game", [] { STATE::LoadLastAttainedScore(); });
}
