/*
 * Poses a random score and ship count once at the start, then asks for a running clock in every
 * frame.
 */
#include "menus/sspose.h"

#include "game/STATE.h"
#include "menus/PauseMenu.h"
#include "presentation/HUDForZunn.h"

#include "engine/core/Object.h"
#include "engine/random/Random.h"

void sspose::Start() {
    // A draw of 1234 steps gives 12340 points.
    const int posedScore = ScoreStep * engine::Random::IntBelow(LowestSteps, StepsBelow);
    STATE::PoseScoreAndShips(posedScore, engine::Random::IntBelow(FewestShips, ShipsBelow));
    GetObject()->AddComponent<HUDForZunn>();
    GetObject()->AddComponent<PauseMenu>();
}

void sspose::Update() { STATE::MasterSetRunning(true); }
