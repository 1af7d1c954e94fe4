/*
 * Subscribes to the game's Telemetry event and forwards each text to AppEventHelper.
 */
#include "online/RegisterOnline.h"

#include "game/GameEvents.h"
#include "online/AppEventHelper.h"

void RegisterOnlineHooks() {
    GameEvents::Telemetry.Listen("online", [](const std::string& text) { AppEventHelper::LogEventSimple(text); });
}
