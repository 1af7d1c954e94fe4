#pragma once

// Registers the high-score screen "highscores".
void RegisterScoreScreens();

// The high-score tables answer the rules: a finished game's score is recorded, a mode change reloads the
// tables of the new mode. The app calls it once at boot.
void RegisterHighScoreHooks();
