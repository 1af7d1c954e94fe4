#pragma once

// Registers the input subsystem's scene: "controls" (a "Main Camera", a "Directional light" and the
// controls script object). The app calls it once at boot.
void RegisterInputScenes();

// The television remote answers the ship's question whether its phase-out button went down this frame.
// The app calls it once at boot.
void RegisterInputHooks();
