#include "campaign/SectorController.h"

#include "campaign/SkarversGameController.h"
#include "campaign/Warpgate.h"
#include "game/STATE.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"

#include <stdexcept>

namespace {

// Destroyed objects stay present until the frame ends; a controller on its way out is not around.
bool IsOnItsWayOut(const engine::Object* object) {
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

engine::Routine OpenWarpgateLater() {
    co_await engine::WaitSeconds(SectorController::WarpgateDelay);
    Warpgate::Create();
}

}  // namespace

SectorController* SectorController::Create(GalaxySector* sector) {
    engine::Object* object = engine::CreateObject(s_ObjectName);
    if (SkarversGameController* rgc = STATE::RGC().Get()) object->SetParent(rgc->GetObject(), false);
    SectorController* controller = object->AddComponent<SectorController>();
    controller->sector = sector;
    if (LiveControllers() > 1) {
        engine::Destroy(object);
        throw std::logic_error("SectorController.Create(): the previous SectorController was still around.");
    }
    return controller;
}

void SectorController::DestroyThyself() { engine::Destroy(GetObject()); }

void SectorController::Start() { StartRoutine(OpenWarpgateLater()); }
