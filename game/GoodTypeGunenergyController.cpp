/*
 * Links the shared energy powerup to the gun energy store, with the award range taken from STATE.
 */
#include "game/GoodTypeGunenergyController.h"

#include "game/STATE.h"

void GoodTypeGunenergyController::Award(float value) { STATE::AddGunenergy(value); }
float GoodTypeGunenergyController::MinAward() const { return STATE::MinAwardGunenergy; }
float GoodTypeGunenergyController::MaxAward() const { return STATE::MaxAwardGunenergy; }
