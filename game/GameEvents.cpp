#include "game/GameEvents.h"

#include "game/STATE.h"
#include "settings/SETTINGS.h"

GameEventsState& GameEventsState::Get() { return engine::Context::Current().Get<GameEventsState>(); }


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
    TelevisionPhazePressed = nullptr;
}

void RegisterGameHooks() {
    SETTINGS::ModeChanged.Listen("game", [] { STATE::LoadLastAttainedScore(); });
}
