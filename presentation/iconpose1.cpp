/*
 * Sets the charge level and the view mode again on every update.
 */
#include "presentation/iconpose1.h"

#include "game/STATE.h"
#include "settings/SETTINGS.h"

void iconpose1::Update() {
    STATE::PoseCharging(PosedChargeLevel);
    SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);
}
