#pragma once

// Registers the mode selection screen "gameoptions" and the high-score screen "highscores".
void RegisterScoreScreens();
