/*
 * Hands the part and its colour to GoodTypeController once, at start.
 */
#include "game/goodtype_shields.h"

#include "game/GoodTypeController.h"

void goodtype_shields::Start() { GoodTypeController::SetPartColor(GetObject(), "Cube", kColor); }
