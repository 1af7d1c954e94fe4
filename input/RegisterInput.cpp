#include "input/RegisterInput.h"

#include "engine/scene/SceneManager.h"
#include "input/controls.h"

void RegisterInputScenes() { engine::SceneManager::Register(controls::s_SceneName, controls::BuildScene); }
