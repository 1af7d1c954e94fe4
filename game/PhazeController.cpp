/*
 * Times one phase-out on a single clock: Start phases the ship out, then Update adds up frame time
 * and runs the arrival steps at 1.5, 1.8 and 2.0 seconds, after which the object destroys itself.
 * The ship is looked up afresh for each step, so it may disappear midway.
 */
#include "game/PhazeController.h"

#include "audio/AUDIO.h"
#include "game/CounterSet.h"
#include "game/PlayerController1.h"
#include "game/STATE.h"
#include "game/GameEvents.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

PhazeController* PhazeController::Create() {
    engine::Object* object = engine::CreateObject("PhazeController.Create();");
    return object->AddComponent<PhazeController>();
}

void PhazeController::DestroyThyself() { engine::Destroy(GetObject()); }

void PhazeController::Start() {
    StartedPhazeIn = false;
    PlayerController1* ship = STATE::pc1().Get();
    // Skips the effects and the use count, but Update still runs the clock to its end.
    if (!ship) return;  // no ship in play (yet): nothing to phase in
    AUDIO::PlayPhaze();
    ShowEffect(PhazeOutEffect);
    ship->SetPhazedState(false);
    GameEvents::PhazeFlash.Raise();
    STATE::cs_thisgame().phaze_use_count += 1;
}

void PhazeController::ShowEffect(const char* path) {
    PlayerController1* ship = STATE::pc1().Get();
    const auto prefab = ship ? engine::Resources::Load<engine::Prefab>(path) : nullptr;
    if (engine::Object* effect = prefab ? prefab->Instantiate() : nullptr)
        effect->transform().SetPosition(ship->transform().position());
}

void PhazeController::Update() {
    age += engine::Time::DeltaTime();
    // 2.0 - 0.5 puts the shimmer at 1.5 seconds. The three checks stand in time order, so one long
    // frame that crosses several still runs them in sequence.
    if (!shownReturn_ && age >= timeToRemainPhazed - PhazeInEffectLead) {
        shownReturn_ = true;
        ShowEffect(PhazeInEffect);
    }
    if (age >= TimeToStartPhazeIn && !StartedPhazeIn) {
        StartedPhazeIn = true;
        GameEvents::PhazeFlash.Raise();
        AUDIO::Play(PhazeInSound, false, 1.0f);
    }
    if (age >= timeToRemainPhazed) {
        if (PlayerController1* ship = STATE::pc1().Get()) ship->SetPhazedState(true);
        STATE::ZeroPlayerInputs(true);
        DestroyThyself();
    }
}
