/*
 * Fills the resource registry by running each theme's registration function in turn; a new theme
 * needs its own call in this list.
 */
#include "presentation/Models.h"

#include "presentation/ModelParts.h"
#include "presentation/ModelsScenery.h"

void RegisterModels() {
    model_parts::RegisterMaterials();
    model_parts::RegisterShipModels();
    model_parts::RegisterRockModels();
    model_parts::RegisterSaucerModels();
    model_parts::RegisterProjectileModels();
    model_parts::RegisterPowerupModels();
    model_parts::RegisterEffectModels();
    model_parts::RegisterSceneryModels();
    model_parts::RegisterCampaignModels();
}
