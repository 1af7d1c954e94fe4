#pragma once

// The game's scenes registered as the app does, plus stand-ins for the screens that other scenes lead
// to, so a test sees where a button goes without building those screens.

#include "presentation/ScreenTest.h"

#include "presentation/Models.h"
#include "menus/RegisterGame.h"
#include "highscores/HighScoreLocal.h"
#include "input/RegisterInput.h"
#include "menus/PauseMenu.h"
#include "menus/RegisterOptionScreens.h"
#include "game/SceneHelper.h"
#include "menus/statistics.h"
#include "menus/storeios.h"

#include "engine/scene/SceneManager.h"

#include <initializer_list>
#include <string>

class OptionScreensTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ResetMenuStatics();
        RegisterModels();
        RegisterInputScenes();
        RegisterGame();
        RegisterOptionScreens();
        for (const char* name : {"mainmenu", "highscores", "gameoptions", "gameoptions2", "intro2"})
            engine::SceneManager::Register(name, [name] { engine::CreateObject(name); });
    }

    void TearDown() override {
        ScreenTest::TearDown();
        ResetMenuStatics();
    }

    static void ResetMenuStatics() {
    }

    static std::string ActiveScene() { return engine::SceneManager::ActiveScene().name; }

    // Mouse down over a GUI point in one frame, up in the next: one completed press.
    void Click(const engine::Rect& r) {
        input_.SetMouse(NextFrame(), EnginePoint(r.center()));
        input_.Press(NextFrame(), engine::KeyCode::Mouse0);
        RunFrames(2);
    }

    // Presses the key in the next frame and runs it.
    void Key(engine::KeyCode key) {
        Press(key);
        RunFrames(1);
    }
};
