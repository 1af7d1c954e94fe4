#pragma once

// Registers the menu scenes with the scene manager:
//   "zeroscene" - the first scene: the zeroscene script object only;
//   "intro2"    - a "Main Camera", a "Directional light" and the intro2 script object;
//   "mainmenu"  - a "Main Camera", a "Directional light" and the mainmenu script object.
// The app calls it once at boot, after the game's own registrations.
void RegisterMenus();
// The main menu shows the store's notice (damage salvaged, saves failing).
void RegisterMenuHooks();
