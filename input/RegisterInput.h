#pragma once

// Registers the input subsystem's scene: "controls" (a "Main Camera", a "Directional light" and the
// controls script object). The app calls it once at boot.
void RegisterInputScenes();
