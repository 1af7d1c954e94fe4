#pragma once

#include <string>
#include <vector>

// Registers with the resources every interface picture and skin the game loads by path: the menu
// button styles and "GUISkins/SKINFINE", the on-screen control art, the game-pad glyphs, the HUD icons
// and the alert, the shared pictures of the menus (white, blank button, back arrow, speakers), the
// firing-option icons and the corner badges. All are drawn in code on first load. The app calls it
// once at boot.
void RegisterPresentationAssets();

// The texture paths RegisterPresentationAssets provides (the skin aside), for checks.
const std::vector<std::string>& PresentationTexturePaths();
