#include "app/App.h"

#include "game/Autopilot.h"
#include "game/CounterSet.h"
#include "game/Models.h"
#include "game/RegisterGame.h"
#include "game/STATE.h"
#include "input/RegisterInput.h"
#include "menus/RegisterMenus.h"
#include "highscores/RegisterScoreScreens.h"
#include "menus/RegisterOptionScreens.h"
#include "presentation/RegisterPresentation.h"
#include "settings/SETTINGS.h"

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace app {

namespace {

std::string CountersJson(const CounterSet& cs) {
    JsonLine json;
    cs.ForEachCounter([&json](const char* key, double value) {
        if (key == std::string(CounterSet::s_TimePlayed)) json.Add(key, value);
        else json.Add(key, static_cast<long>(value));
    });
    return json.str();
}

}  // namespace

Game SkarversGame() {
    Game game;
    game.firstScene = "zeroscene";
    game.registerAll = [](const Options& options) {
        RegisterModels();
        RegisterPresentationAssets();
        RegisterInputScenes();
        RegisterGame();
        RegisterMenus();
        RegisterOptionScreens();
        RegisterScoreScreens();
        if (options.view == "basic") SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);
        if (options.view == "third") SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
        if (options.autopilot) {
            Autopilot::Create();
            Autopilot::SetKeyPresser([](engine::KeyCode key) { PressKeyNextFrame(static_cast<int>(key)); });
        }
    };
    game.addSummary = [](JsonLine& line) {
        line.Add("score", static_cast<long>(STATE::score))
            .Add("wave", static_cast<long>(STATE::wave))
            .Add("ships", static_cast<long>(STATE::ships))
            .Add("games_over", static_cast<long>(STATE::gamesOver))
            .AddRaw("this_game", CountersJson(STATE::cs_thisgame()))
            .AddRaw("all_time", CountersJson(STATE::cs_alltime()));
    };
    return game;
}

}  // namespace app
