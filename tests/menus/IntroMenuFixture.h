#pragma once

// The game's scenes with the menus on a headless engine, every static as at process start, and
// stand-ins for the screens the menus open that are not there yet.

#include "tests/game/WorldFixture.h"

#include "input/RegisterInput.h"
#include "game/CallAfterDelay.h"
#include "input/Escape.h"
#include "menus/RegisterMenus.h"
#include "menus/intro2.h"
#include "menus/mainmenu.h"
#include "presentation/MR.h"
#include "presentation/RegisterPresentation.h"

#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"

class MenuFlowTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterPresentationAssets();
        RegisterInputScenes();
        RegisterMenus();
        for (const std::string& s : {std::string(mainmenu::s_Highscores), std::string(mainmenu::s_Statistics),
                                     std::string(mainmenu::s_Options_PRIVATE), mainmenu::s_Gameoptions()})
            if (!engine::SceneManager::IsRegistered(s)) engine::SceneManager::Register(s, [] {});
    }

    static std::string Active() { return engine::SceneManager::ActiveScene().name; }
    size_t DelayedCalls() { return world().FindComponents<CallAfterDelay>().size(); }
    intro2* Intro() { return world().FindComponent<intro2>(); }

    // The pointer held on a GUI point (top-left origin) during frames from..to of the script.
    void HoldPointer(long from, long to, glm::vec2 guiPoint) {
        input_.SetMouse(from, {guiPoint.x, MR::ScreenHeight() - guiPoint.y});
        input_.Hold(from, to, engine::KeyCode::Mouse0);
    }
    static glm::vec2 PlayButtonCentre() { return MR::mr8(2).center(); }

    // Seconds until the intro's text is complete, and the wait after it.
    static float TypingSeconds() { return intro2::TypingDelay + intro2::StoryLength() / intro2::textRate; }
};
