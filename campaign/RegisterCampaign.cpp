/*
 * Ties the campaign to the game's events and the autopilot through callbacks. The event handlers
 * and the saucer test look up STATE::RGC when they run, so one registration serves every later
 * campaign.
 */
#include "campaign/RegisterCampaign.h"

#include "campaign/SkarversGameController.h"
#include "campaign/Warpgate.h"
#include "game/Autopilot.h"
#include "game/GameEvents.h"
#include "game/STATE.h"

void RegisterCampaignHooks() {
    GameEvents::GameEnded.Listen("campaign", [] { SkarversGameController::DestroyThyself(); });
    GameEvents::ShipLostInCampaign.Listen("campaign", [] {
        if (SkarversGameController* rgc = STATE::RGC().Get()) rgc->EnterGalaxyOverlay();
    });
    GameEvents::DeathFlash.Listen("campaign", [](float) {
        if (STATE::RGC) SkarversGameController::shipsLost += 1;
    });
    Autopilot::SetWayOut(Warpgate::FindWayOut);
    Autopilot::SetSaucersFirst([] { return static_cast<bool>(STATE::RGC); });
}
