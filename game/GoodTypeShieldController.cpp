/*
 * Links the shared energy powerup to the shield store, with its award range from STATE.
 */
#include "game/GoodTypeShieldController.h"

#include "game/STATE.h"

void GoodTypeShieldController::Award(float value) { STATE::AddShields(value); }
float GoodTypeShieldController::MinAward() const { return STATE::MinAwardShields; }
float GoodTypeShieldController::MaxAward() const { return STATE::MaxAwardShields; }
