/*
 * Fills the model registries by calling the registration function of one model family after
 * another, materials first, with no arguments or results passed between them.
 */
#include "game/Models.h"

#include "game/ModelParts.h"
#include "game/ModelsScenery.h"

void RegisterModels() {
    model_parts::RegisterMaterials();
    model_parts::RegisterShipModels();
    model_parts::RegisterRockModels();
    model_parts::RegisterSaucerModels();
    model_parts::RegisterProjectileModels();
    model_parts::RegisterPowerupModels();
    model_parts::RegisterEffectModels();
    model_parts::RegisterSceneryModels();
}
