#include "highscores/RegisterScoreScreens.h"

#include "highscores/highscores.h"
#include "menus/gameoptions.h"

#include "engine/scene/SceneManager.h"

void RegisterScoreScreens() {
    engine::SceneManager::Register(gameoptions::s_SceneName, gameoptions::BuildScene);
    engine::SceneManager::Register(highscores::s_SceneName, highscores::BuildScene);
}
