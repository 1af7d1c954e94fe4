#pragma once

namespace engine {
class Object;
}

// The scenery models, each carrying the animation script that moves its parts:
//   "Prefabs/bg16"        a beacon satellite whose head (its first child) spins on the mast
//   "Prefabs/basestar1"   a station whose rings "Upper" and "Lower" turn against each other
//   "Prefabs/rocketage1"  a retro rocket, "geometry" holding "body" (banded, scrolling) and "fins"
// and "Prefabs/DistantScenery", the three set far off below the play plane.
namespace model_parts {
void RegisterSceneryModels();
}

// The distant scenery of the chase view: beyond the edge of play and below the plane, so the chase
// camera sees it above the rocks, turning with the ship against the skybox. Null without the models.
engine::Object* AddDistantScenery();
