/*
 * Plays one sector from arrival to open gate. Update waits for the play scene, has Arrive apply
 * shields, starbase gifts and the size of the force once, then sends saucers until the kills since
 * arrival reach that size. A routine begun in Start runs beside it and opens the gate when its
 * delay has passed and no force is left. Kills are read from the game's shared counters, while
 * cleared sectors and carried shields are kept by the campaign controller.
 */
#include "campaign/SectorController.h"

#include "campaign/CampaignRules.h"
#include "campaign/GalaxySector.h"
#include "campaign/SkarversGameController.h"
#include "campaign/Warpgate.h"
#include "game/AlienFactory.h"
#include "game/CounterSet.h"
#include "game/GameEvents.h"
#include "game/InteractionManager.h"
#include "game/PlaneOfActionManager.h"
#include "game/STATE.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Destroyed objects stay present until the frame ends; a controller on its way out is not around.
bool IsOnItsWayOut(const engine::Object* object) {
    // The walk takes in the parents because a sector controller goes when the campaign object
    // above it is destroyed.
    for (; object; object = object->parent())
        if (object->IsDestroyed()) return true;
    return false;
}

int LiveControllers() {
    int n = 0;
    for (SectorController* c : engine::FindComponents<SectorController>())
        if (!IsOnItsWayOut(c->GetObject())) ++n;
    return n;
}

// The play scene is up once its world manager has made its lists.
bool PlayIsUp() { return InteractionManager::aliens().has_value() && engine::FindComponent<InteractionManager>() != nullptr; }

std::string ForceName(const GalaxySector& s) { return s.EnemyCount >= 3 ? "ENEMY TASK FORCE" : "ENEMY PATROL"; }

}  // namespace

SectorController* SectorController::Create(GalaxySector* sector) {
    engine::Object* object = engine::CreateObject(s_ObjectName);
    if (SkarversGameController* rgc = STATE::RGC().Get()) object->SetParent(rgc->GetObject(), false);
    SectorController* controller = object->AddComponent<SectorController>();
    controller->sector = sector;
    // The count includes the controller just added, so more than 1 means another is still live.
    // The new object is destroyed before the throw so that a failed call leaves no second
    // controller behind.
    if (LiveControllers() > 1) {
        engine::Destroy(object);
        throw std::logic_error("SectorController.Create(): the previous SectorController was still around.");
    }
    return controller;
}

void SectorController::DestroyThyself() { engine::Destroy(GetObject()); }

void SectorController::Start() { StartRoutine(OpenWarpgateLater()); }

engine::Routine SectorController::OpenWarpgateLater() {
    co_await engine::WaitSeconds(WarpgateDelay);
    // ForceLeft() is also 0 before arrival, so arrived_ has to be tested with it; otherwise a slow
    // scene load could open the gate before the force was counted.
    co_await engine::WaitUntil([this] { return arrived_ && ForceLeft() == 0; });
    Warpgate::Create();
    GameEvents::Message.Raise("GATE OPEN", CampaignRules::LineForGate);
    if (SkarversGameController* rgc = STATE::RGC().Get()) {
        rgc->CountGateOpened();
        // The gate was counted on the line before, so the hint comes with gates 1, 2 and 3 of a
        // campaign.
        if (rgc->GatesOpened() <= CampaignRules::CoastHintGates)
            GameEvents::Message.Raise("COAST IN, NO THRUST", CampaignRules::LineForHint);
    }
}

int SectorController::SaucersShot() const {
    const CounterSet& cs = STATE::cs_thisgame();
    return cs.destroyed_saucers_small + cs.destroyed_saucers_large;
}

int SectorController::ForceLeft() const {
    if (!arrived_ || forceTotal_ == 0 || clearedHere_) return 0;
    // With a force of 6, 10 saucers shot at arrival and 13 now, 3 are left. The lower limit keeps
    // the result at 0 if the kills go past the force's size.
    return std::max(0, forceTotal_ - (SaucersShot() - shotAtArrival_));
}

// The play scene has set its ship up afresh; what the sector gives or asks is applied over that.
void SectorController::Arrive() {
    arrived_ = true;
    SkarversGameController* rgc = STATE::RGC().Get();
    // Without a campaign the shields stay as the play scene set them.
    STATE::Shields = rgc ? rgc->CarriedShields() : STATE::Shields;
    if (!sector) return;  // a play scene run outside the campaign has no sector
    if (sector->StarbaseCount > 0) {
        STATE::Shields = STATE::MaxShields;
        const int ships = rgc ? rgc->TakeStarbaseShips() : 0;
        STATE::ships += ships;
        GameEvents::Message.Raise(ships > 0 ? "STARBASE: SHIELDS FULL, +" + std::to_string(ships) + (ships == 1 ? " SHIP" : " SHIPS")
                                            : std::string("STARBASE: SHIELDS FULL (DESTROY A FORCE FOR A SHIP)"),
                                  CampaignRules::LineForSector);
    }
    if (sector->EnemyCount > 0 && rgc && !rgc->IsCleared(sector->x, sector->y)) {
        forceTotal_ = sector->EnemyCount * CampaignRules::SaucersPerForceUnit;
        shotAtArrival_ = SaucersShot();
        // The timer starts part of the way in, at 2.5 - 2.0 = 0.5 s, so the first saucer is due
        // after 2 seconds and not after a full interval.
        sinceSaucer_ = CampaignRules::SaucerInterval - CampaignRules::FirstSaucerDelay;
        GameEvents::Message.Raise(ForceName(*sector) + ": DESTROY " + std::to_string(forceTotal_) + " SAUCERS",
                                  CampaignRules::LineForSector);
    } else if (sector->EnemyCount > 0) {
        GameEvents::Message.Raise("SECTOR CLEARED", CampaignRules::LineForSector);
    }
}

void SectorController::Update() {
    if (!arrived_) {
        // A frame after the play scene came up, so that its own set-up of the ship has run.
        if (PlayIsUp() && engine::Time::DeltaTime() > 0.0f) Arrive();
        return;
    }
    if (forceTotal_ == 0 || clearedHere_ || !PlayIsUp()) return;
    if (ForceLeft() == 0) {
        // Once this is set Update returns early, so the campaign is told of the clearing a single
        // time. The flag also marks this visit as the one that earns the fuel bonus.
        clearedHere_ = true;
        if (SkarversGameController* rgc = STATE::RGC().Get()) rgc->ClearSector(sector);
        return;
    }
    SendSaucers(engine::Time::DeltaTime());
}

// Saucers come in one by one up to SaucersAtOnce; one that flew off unshot is sent again.
void SectorController::SendSaucers(float dt) {
    // Dropping the references to saucers that are gone frees their places. One that left unshot
    // did not lower ForceLeft(), which is why a replacement follows.
    saucers_.erase(std::remove_if(saucers_.begin(), saucers_.end(),
                                  [](const engine::ObjectRef& s) { return !s || s->IsDestroyed(); }),
                   saucers_.end());
    // The timer runs on while all places are taken, so a saucer lost 2.5 s or more after the last
    // arrival is replaced at once.
    sinceSaucer_ += dt;
    // With 1 saucer left to shoot, wanted is 1 and the second place stays empty, so the force
    // never sends more than it still has.
    const int wanted = std::min(CampaignRules::SaucersAtOnce, ForceLeft());
    if (static_cast<int>(saucers_.size()) >= wanted || sinceSaucer_ < CampaignRules::SaucerInterval) return;
    sinceSaucer_ = 0.0f;
    saucers_.push_back(AlienFactory::CreateZunnSaucer(PlaneOfActionManager::GenerateRandomEdgePosition(0.0f),
                                                      AlienFactory::LARGE));
}
