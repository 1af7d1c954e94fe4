#include "campaign/SkarversGameController.h"

#include "campaign/SectorController.h"
#include "game/STATE.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

CampaignTally& CampaignTally::Get() { return engine::Context::Current().Get<CampaignTally>(); }


SkarversGameController* SkarversGameController::Create() {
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
    STATE::RGC = {};
}

void SkarversGameController::OnCreate() {
    galaxy_ = std::make_unique<Galaxy>(GalaxyAcross, GalaxyDown);
    int x = 0, y = 0;
    galaxy_->SelectPlayerPosition(x, y);
    SetPlayerSectorX(x);
    SetPlayerSectorY(y);
}

void SkarversGameController::OnDestroy() {
    if (STATE::RGC().Get() == this) STATE::RGC = {};
}

void SkarversGameController::EnterSector(GalaxySector* sector) {
    if (!sector) return;
    SC = SectorController::Create(sector);
    SetPlayerSectorX(sector->x);
    SetPlayerSectorY(sector->y);
    sectorsEntered += 1;
}

void SkarversGameController::EnterGalaxyOverlay() {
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

