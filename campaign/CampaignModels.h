#pragma once

// Registers with engine::Resources the campaign's object templates, made in code like the game's:
//   "Warpgate/Warpgate_prefab"  the gate: a lit frame of the gate's circle, a turning vortex inside,
//                               the particle ring psRing on the circle and the gate's Warpgate
void RegisterCampaignModels();
