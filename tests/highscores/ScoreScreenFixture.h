#pragma once

// The game's scenes registered as the app does, plus the score screens, over the headless play world.

#include "tests/game/WorldFixture.h"

#include "game/Autopilot.h"
#include "highscores/GlobalHighScoreTable.h"
#include "highscores/RegisterScoreScreens.h"
#include "highscores/highscores.h"
#include "input/RegisterInput.h"
#include "menus/RegisterMenus.h"
#include "menus/mainmenu.h"
#include "menus/statistics.h"
#include "presentation/MR.h"
#include "presentation/RegisterPresentation.h"

#include "engine/input/Touch.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"

#include <algorithm>
#include <string>
#include <vector>

class ScoreScreenTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterPresentationAssets();
        RegisterInputScenes();
        RegisterMenus();
        RegisterScoreScreens();
        // Screens these lead to that other parts of the game register.
        for (const char* scene : {mainmenu::s_Mainmenu_PRIVATE, mainmenu::s_Statistics})
            if (!engine::SceneManager::IsRegistered(scene)) engine::SceneManager::Register(scene, [] {});
    }

    static std::string ActiveScene() { return engine::SceneManager::ActiveScene().name; }

    static void SetScreen(int width, int height) {
        static_cast<engine::HeadlessPlatform&>(engine::Platform::Get()).SetScreenSize(width, height);
    }

    // Fingers down at these places in `frames` frames (lifted in the last), then one frame without.
    void HoldTouches(const std::vector<glm::vec2>& places, int frames) {
        const long from = NextFrame();
        for (int f = 0; f < frames; ++f) {
            const engine::TouchPhase phase = f == 0 ? engine::TouchPhase::Began
                                           : f == frames - 1 ? engine::TouchPhase::Ended
                                                         : engine::TouchPhase::Stationary;
            for (size_t i = 0; i < places.size(); ++i)
                input_.AddTouch(from + f, {static_cast<int>(i), phase, places[i]});
        }
        RunFrames(frames + 1);
    }

    // A mouse click at the middle of a GUI rectangle: down in the next frame, up in the one after.
    void Click(const engine::Rect& r) {
        const glm::vec2 c = r.center();
        input_.SetMouse(NextFrame(), {c.x, MR::ScreenHeight() - c.y});
        input_.Press(NextFrame(), engine::KeyCode::Mouse0);
        RunFrames(2);
    }

    static bool AnySoundOf(const std::vector<std::string>& names, const std::string& prefix) {
        return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SoundWasAskedFor(prefix + n); });
    }
};
