#pragma once

// Registers the game's play scenes with the scene manager:
//   "initgame"      - a "Main Camera", a "Directional light" and the initgame script object;
//   "playing_micro" - a "Main Camera", a "Directional light" and the playing_micro script object.
//
// The app calls it once at boot together with the other subsystems' registrations, which it does not
// call itself:
//   RegisterModels()                         presentation/Models.hevery object template, model and material
//   RegisterInputScenes()                    input/RegisterInput.h  the "controls" scene
//   engine::AudioMixer::RegisterResourceLoaders()  the ".ogg" and ".wav" clips under "Sounds/"
// and those of the menus, high scores and campaign as their scenes land.
void RegisterGame();
