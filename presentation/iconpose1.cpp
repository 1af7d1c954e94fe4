/*
 * Writes the charge and view settings again every frame, overriding changes made in between.
 */
#include "presentation/iconpose1.h"

#include "game/STATE.h"
#include "settings/SETTINGS.h"

void iconpose1::Update() {
    STATE::ChargingFire1ForExternalUse = true;
    STATE::Fire1ChargeLevel = PosedChargeLevel;
    SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);
}
