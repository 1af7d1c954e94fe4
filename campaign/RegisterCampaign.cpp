#include "campaign/RegisterCampaign.h"

#include "campaign/SkarversGameController.h"
#include "campaign/Warpgate.h"
#include "game/Autopilot.h"
#include "game/GameEvents.h"
#include "game/STATE.h"

void RegisterCampaignHooks() {
    GameEvents::GameEnded.Listen("campaign", [] { SkarversGameController::DestroyThyself(); });
    GameEvents::ShipLostInCampaign.Listen("campaign", [] {
        if (SkarversGameController* rgc = STATE::RGC.Get()) rgc->EnterGalaxyOverlay();
    });
    Autopilot::SetWayOut(Warpgate::FindWayOut);
}
