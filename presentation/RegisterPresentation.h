#pragma once

#include <string>
#include <vector>

// Makes the interface pictures loadable and registers the "GUISkins/SKINFINE" skin. The pictures (menu
// button styles, on-screen control art, game-pad glyphs, HUD icons and the alert, the menus' shared
// pictures, the firing-option icons and the corner badges) are PNG files under assets/Textures, drawn
// from the SVG sources in assets-src/textures by tools/textures/make_textures.sh; this registers the
// engine's PNG loader for them. The app calls it once at boot.
void RegisterPresentationAssets();

// The head-up display and the cameras answer the rules: announcements become sliding messages, a saucer's
// arrival an alert, a lost ship or a phase-out a flash of the camera. The app calls it once at boot.
void RegisterPresentationHooks();

// Every texture path the interface loads (the skin aside), for checks.
const std::vector<std::string>& PresentationTexturePaths();
