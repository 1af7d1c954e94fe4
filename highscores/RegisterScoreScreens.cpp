/*
 * Connects the high-score code to the program: the scene manager gets the builder of the screen,
 * and two named listeners pass finished scores and mode changes to HighScoreLocal.
 */
#include "highscores/RegisterScoreScreens.h"

#include "game/GameEvents.h"
#include "highscores/HighScoreLocal.h"
#include "highscores/highscores.h"
#include "settings/SETTINGS.h"

#include "engine/scene/SceneManager.h"

void RegisterScoreScreens() {
    engine::SceneManager::Register(highscores::s_SceneName, highscores::BuildScene);
}

void RegisterHighScoreHooks() {
    GameEvents::ScoreFinished.Listen("highscores", [](int score) { HighScoreLocal::RecordThisScore(score); });
    SETTINGS::ModeChanged.Listen("highscores", [] { HighScoreLocal::Reload(); });
}
