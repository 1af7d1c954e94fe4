#pragma once

// Registers with engine::Resources every object template, model and material the game loads by path:
// the ship and its effects, rocks, saucers, shots, bombs, powerups, explosions, the lightning and
// backdrop materials, the skyboxes and the campaign's warp gate. All are made in code; each is built on
// its first load.
void RegisterModels();
