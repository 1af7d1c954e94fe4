#include "game/Models.h"

#include "game/ModelParts.h"

void RegisterModels() {
    model_parts::RegisterMaterials();
    model_parts::RegisterShipModels();
    model_parts::RegisterRockModels();
    model_parts::RegisterSaucerModels();
    model_parts::RegisterProjectileModels();
    model_parts::RegisterPowerupModels();
    model_parts::RegisterEffectModels();
}
