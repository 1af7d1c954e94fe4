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
    struct Field { const char* name; const int* value; };
    const Field ints[] = {
        {CounterSet::s_PointsScored, &cs.points_scored},
        {CounterSet::s_DestroyedSaucersSmall, &cs.destroyed_saucers_small},
        {CounterSet::s_DestroyedSaucersLarge, &cs.destroyed_saucers_large},
        {CounterSet::s_DestroyedAsteroidsSmall, &cs.destroyed_asteroids_small},
        {CounterSet::s_DestroyedAsteroidsMedium, &cs.destroyed_asteroids_medium},
        {CounterSet::s_DestroyedAsteroidsLarge, &cs.destroyed_asteroids_large},
        {CounterSet::s_ShotsFired, &cs.shots_fired},
        {CounterSet::s_ShotsHit, &cs.shots_hit},
        {CounterSet::s_WavesCompleted, &cs.waves_completed},
        {CounterSet::s_PowerupsCollected, &cs.powerups_collected},
        {CounterSet::s_GamesCompleted, &cs.games_completed},
        {CounterSet::s_PhazeUseCount, &cs.phaze_use_count},
    };
    JsonLine json;
    for (const Field& f : ints) json.Add(f.name, static_cast<long>(*f.value));
    json.Add(CounterSet::s_TimePlayed, static_cast<double>(cs.time_played));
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
