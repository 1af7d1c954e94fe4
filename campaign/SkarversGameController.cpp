/*
 * Keeps what has to last from sector to sector: the galaxy, the forces destroyed, the shields in
 * transit and the starbase rewards given. Play alternates between EnterSector, which creates a
 * sector's controller, and EnterGalaxyOverlay, which saves the shields, ends that controller and
 * loads the map. The sector reports a destroyed force through ClearSector, which scores it and,
 * after the last one, starts the routine that ends the game. Position, score and ships live in
 * STATE, as does the reference by which other code finds this controller.
 */
#include "campaign/SkarversGameController.h"

#include "campaign/CampaignRules.h"
#include "campaign/SectorController.h"
#include "game/CounterSet.h"
#include "game/GameEvents.h"
#include "game/STATE.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

CampaignTally& CampaignTally::Get() { return engine::Context::Current().Get<CampaignTally>(); }


SkarversGameController* SkarversGameController::Create() {
    // This has to come before the new controller is registered, since it destroys whichever
    // campaign STATE::RGC refers to.
    DestroyThyself();
    engine::Object* object = engine::CreateObject(s_ObjectName);
    SkarversGameController* controller = object->AddComponent<SkarversGameController>();
    engine::MarkSurviveSceneLoad(object);
    STATE::RGC = controller;
    campaignsStarted += 1;
    return controller;
}

void SkarversGameController::DestroyThyself() {
    if (SkarversGameController* controller = STATE::RGC().Get()) {
        // The sector controller is a child and goes with it; it is marked at once so that a sector
        // entered later in this frame does not find it still around.
        if (SectorController* sc = controller->SC.Get()) sc->DestroyThyself();
        engine::Destroy(controller->GetObject());
    }
    // The object stays present until the frame ends, so the reference is emptied here for lookups
    // to find no campaign from now on.
    STATE::RGC = {};
}

void SkarversGameController::OnCreate() {
    galaxy_ = std::make_unique<Galaxy>(GalaxyAcross, GalaxyDown);
    int x = 0, y = 0;
    galaxy_->SelectPlayerPosition(x, y);
    SetPlayerSectorX(x);
    SetPlayerSectorY(y);
    cleared_.assign(static_cast<size_t>(galaxy_->numSectors()), 0);
    carriedShields_ = CampaignRules::NewShipShields * STATE::MaxShields;
}

void SkarversGameController::OnDestroy() {
    // Create() can register a new campaign before the old one's object is gone. The comparison
    // keeps the old one from clearing its successor's reference.
    if (STATE::RGC().Get() == this) STATE::RGC = {};
}

void SkarversGameController::EnterSector(GalaxySector* sector) {
    if (!sector) return;  // a cursor on no sector enters nothing
    // Create throws while another sector controller is live, so the previous sector must have been
    // ended first. The position and the count change only once it has succeeded.
    SC = SectorController::Create(sector);
    SetPlayerSectorX(sector->x);
    SetPlayerSectorY(sector->y);
    sectorsEntered += 1;
    engine::Log::Debug("campaign", "into " + sector->ToString() + " force " + std::to_string(sector->EnemyCount) +
                                       (IsCleared(sector->x, sector->y) ? " cleared" : "") + " starbase " +
                                       std::to_string(sector->StarbaseCount) + " ships " + std::to_string(STATE::ships) +
                                       " shields " + std::to_string(carriedShields_) + " score " + std::to_string(STATE::score) +
                                       " played " + std::to_string(STATE::cs_thisgame().time_played));
}

void SkarversGameController::EnterGalaxyOverlay() {
    // A ship that leaves by the gate keeps its shields; a lost one's successor has its own.
    if (SC) carriedShields_ = STATE::pc1 ? STATE::Shields : CampaignRules::NewShipShields * STATE::MaxShields;
    // The sector sits under this object, which survives scene loads, so it has to be ended here or
    // it would go on running behind the map.
    if (SectorController* sc = SC.Get()) sc->DestroyThyself();
    SC = {};
    engine::SceneManager::LoadScene(s_GalaxyOverlayScene);
}

GalaxySector* SkarversGameController::GetSector(int x, int y) const { return galaxy_ ? galaxy_->at(x, y) : nullptr; }
GalaxySector* SkarversGameController::GetCurrentSector() const { return GetSector(PlayerSectorX(), PlayerSectorY()); }

int  SkarversGameController::PlayerSectorX() const { return STATE::playerGalaxyX; }
int  SkarversGameController::PlayerSectorY() const { return STATE::playerGalaxyY; }
void SkarversGameController::SetPlayerSectorX(int x) { STATE::playerGalaxyX = x; }
void SkarversGameController::SetPlayerSectorY(int y) { STATE::playerGalaxyY = y; }

int SkarversGameController::TakeStarbaseShips() {
    // One rewarded visit at the start, and one more for each force destroyed.
    const int cleared = static_cast<int>(std::count(cleared_.begin(), cleared_.end(), 1));
    // With no force destroyed, the first visit passes (0 > 0 is false) and the second is refused
    // (1 > 0). Rewards not yet collected add up: three forces destroyed before any visit allow
    // four rewarded visits.
    if (starbaseVisitsRewarded_ > cleared) return 0;
    ++starbaseVisitsRewarded_;
    return CampaignRules::StarbaseShips;
}

bool SkarversGameController::IsCleared(int x, int y) const {
    // The lookup doubles as the range check, so coordinates outside the grid give false and never
    // reach the index below.
    if (!galaxy_ || !galaxy_->at(x, y)) return false;
    return cleared_[static_cast<size_t>(y * galaxy_->xSectors() + x)] != 0;
}

int SkarversGameController::ForcesLeft() const {
    int n = 0;
    if (!galaxy_) return n;  // before the galaxy is made
    for (int y = 0; y < galaxy_->ySectors(); ++y)
        for (int x = 0; x < galaxy_->xSectors(); ++x)
            if (galaxy_->at(x, y)->EnemyCount > 0 && !IsCleared(x, y)) ++n;
    return n;
}

void SkarversGameController::ClearSector(GalaxySector* sector) {
    // A second call for the same sector ends here, so a force is scored and counted once.
    if (!sector || sector->EnemyCount <= 0 || IsCleared(sector->x, sector->y)) return;
    cleared_[static_cast<size_t>(sector->y * galaxy_->xSectors() + sector->x)] = 1;
    sectorsCleared += 1;
    // A force of size 3 gives 3000 points, and with a multiplier of 2 the message below reads
    // +6000.
    const int points = CampaignRules::ClearedPointsPerForceUnit * sector->EnemyCount;
    STATE::AddScore(points);
    GameEvents::Message.Raise("FORCE DESTROYED! +" + std::to_string(points * STATE::multiplier()), CampaignRules::LineForSector);
    // The sector's flag is already set, so the last force leaves 0 here. Testing won_ keeps the
    // bonus and the closing routine to one run per campaign.
    if (ForcesLeft() > 0 || won_) return;
    won_ = true;
    wins += 1;
    STATE::AddScore(CampaignRules::VictoryBonus);
    StartRoutine(EndInVictory());
}

engine::Routine SkarversGameController::EndInVictory() {
    co_await engine::WaitRealSeconds(CampaignRules::VictoryScreenSeconds);
    // The campaign may have ended or been replaced during the wait; the test keeps this routine
    // from ending a game that is no longer its own.
    if (STATE::RGC().Get() == this) STATE::GameOver();
}

int SkarversGameController::FuelBonus() const {
    const SectorController* sc = SC.Get();
    if (!sc || !sc->ClearedThisVisit()) return 0;
    // The cast drops the fraction before the multiplication, so 57.9 units of fuel score 570.
    return static_cast<int>(STATE::Fuel) * CampaignRules::FuelPointsPerUnit;
}

// Weak (no ship in reserve beyond the next one, or low shields): the nearest starbase. Otherwise the
// nearest force still to destroy; with none left, the nearest sector holding anything. Never the
// player's own sector while another will do; ties go to the first in reading order.
GalaxySector* SkarversGameController::PilotsNextSector() const {
    if (!galaxy_) return nullptr;
    const int hx = PlayerSectorX(), hy = PlayerSectorY();
    const bool weak = STATE::ships <= 1 || carriedShields_ < CampaignRules::PilotWeakShields * STATE::MaxShields;
    auto nearest = [&](auto wanted) -> GalaxySector* {
        GalaxySector* best = nullptr;
        int bestDistance = 1 << 20;
        for (int y = 0; y < galaxy_->ySectors(); ++y)
            for (int x = 0; x < galaxy_->xSectors(); ++x) {
                GalaxySector* s = galaxy_->at(x, y);
                // The distance is the larger of the column and row differences, so a diagonal step
                // counts as one: from (3, 3), sector (5, 4) is 2 away.
                const int distance = std::max(std::abs(x - hx), std::abs(y - hy));
                if (distance == 0 || distance >= bestDistance || !wanted(*s)) continue;
                bestDistance = distance;
                best = s;
            }
        return best;
    };
    auto force = [this](const GalaxySector& s) { return s.EnemyCount > 0 && !IsCleared(s.x, s.y); };
    GalaxySector* choice = nullptr;
    if (weak) choice = nearest([](const GalaxySector& s) { return s.StarbaseCount > 0; });
    if (!choice) choice = nearest(force);
    if (!choice) choice = nearest([](const GalaxySector& s) { return s.IsOccupied(); });
    // This is reached when no other sector holds anything. The remainder wraps at the right edge,
    // so in a grid 7 wide column 6 leads to column 0.
    if (!choice) choice = galaxy_->at((hx + 1) % galaxy_->xSectors(), hy);
    return choice;
}
