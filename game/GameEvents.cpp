#include "game/GameEvents.h"

#include "game/STATE.h"
#include "settings/SETTINGS.h"

GameEventsState& GameEventsState::Get() { return engine::Context::Current().Get<GameEventsState>(); }


void RegisterGameHooks() {
    SETTINGS::ModeChanged.Listen("game", [] { STATE::LoadLastAttainedScore(); });
}
