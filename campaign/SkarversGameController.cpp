#include "campaign/SkarversGameController.h"

#include "game/STATE.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

SkarversGameController* SkarversGameController::Create() {
    DestroyThyself();
    engine::Object* object = engine::CreateObject("SkarversGameController.Create();");
    SkarversGameController* controller = object->AddComponent<SkarversGameController>();
    engine::MarkSurviveSceneLoad(object);
    STATE::RGC = controller;
    return controller;
}

void SkarversGameController::DestroyThyself() {
    if (SkarversGameController* controller = STATE::RGC.Get()) engine::Destroy(controller->GetObject());
    STATE::RGC = {};
}

void SkarversGameController::EnterGalaxyOverlay() { engine::SceneManager::LoadScene(s_GalaxyOverlayScene); }

void SkarversGameController::OnDestroy() {
    if (STATE::RGC.Get() == this) STATE::RGC = {};
}
