/*
 * Colours the part once, at start, through the helper in GoodTypeController.
 */
#include "game/goodtype_gunenergy.h"

#include "game/GoodTypeController.h"

void goodtype_gunenergy::Start() { GoodTypeController::SetPartColor(GetObject(), "Cube", kColor); }
