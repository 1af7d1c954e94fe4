/*
 * Connects the game to the application: SkarversGame returns a record with the first scene and the
 * callbacks that register everything, open a replay, open a start scene and add to the summary. In
 * a normal run registerAll applies the service settings, registers hooks and scenes, stores the
 * choices from the command line and starts the recorder. For a replay, OpenReplay first rewrites
 * the options to match the recording, and registerAll then leaves out the service settings and the
 * recorder. The playback object it returns applies the recorded settings in Boot and supplies the
 * steps.
 */
#include "app/App.h"

#include "engine/log/Log.h"
#include "online/BuildDate.h"

#include "audio/AUDIO.h"
#include "game/Autopilot.h"
#include "game/CounterSet.h"
#include "game/Salvage.h"
#include "settings/ModeBoard.h"
#include "presentation/Models.h"
#include "campaign/RegisterCampaign.h"
#include "campaign/SkarversGameController.h"
#include "game/GameEvents.h"
#include "menus/RegisterGame.h"
#include "online/RegisterOnline.h"
#include "game/STATE.h"
#include "input/Bindings.h"
#include "input/RegisterInput.h"
#include "menus/RegisterMenus.h"
#include "menus/mainmenu.h"
#include "menus/mainmenu_tv.h"
#include "highscores/RegisterScoreScreens.h"
#include "highscores/highscores.h"
#include "highscores/GlobalHighScoreTable.h"
#include "highscores/HighScoreLocal.h"
#include "menus/RegisterOptionScreens.h"
#include "app/ServiceSettings.h"
#include "presentation/Captions.h"
#include "presentation/RegisterPresentation.h"
#include "settings/Accessibility.h"
#include "settings/ProductConfiguration.h"
#include "settings/SETTINGS.h"
#include "replay/DailyChallenge.h"
#include "replay/ReplayHooks.h"
#include "game/SceneHelper.h"
#include "game/SceneNames.h"
#include "replay/ReplayLibrary.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"

#include "engine/Engine.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

#include <cstdio>

namespace app {

namespace {

// The settings file of the data folder first, then the command line's settings over it.
void ApplyServiceSettings(const Options& options) {
    ServiceSettings settings;
    std::vector<std::string> problems;
    // Without a data folder only the command line counts. A bad setting from either source ends as
    // a warning, and the rest still apply.
    if (!engine::Platform::DataDir().empty())
        settings.ReadFile(engine::Platform::DataDir() + "/" + ServiceSettings::s_FileName, problems);
    for (const auto& [name, value] : options.services) {
        std::string error;
        if (!settings.Set(name, value, error)) problems.push_back("--" + name + ": " + error);
    }
    for (const std::string& problem : problems) engine::Log::Warning("skarvers", problem + " (ignored)");
    settings.Apply();
}

// The all-time counters, the salvage and the score tables only grow in play.
bool KeepsLarger(const std::string& key) {
    // rfind with position 0 matches only at the start of the key, so the prefix further along in a
    // key does not count. A key whose value may rightly go down must not match here, or the
    // smaller value could lose to the larger one.
    return key.rfind(CounterSet::s_prefix_alltime, 0) == 0 || key == Salvage::s_Salvage || ModeBoard::IsTableSlotKey(key);
}

// The campaign's figures, when a campaign ran in this process.
std::string CampaignJson() {
    JsonLine json;
    // The casts choose an overload of Add: a plain int converts equally well to double and long,
    // and the call would be ambiguous.
    json.Add("campaigns", static_cast<long>(SkarversGameController::campaignsStarted))
        .Add("sectors_entered", static_cast<long>(SkarversGameController::sectorsEntered))
        .Add("warps", static_cast<long>(SkarversGameController::warps))
        .Add("ships_lost", static_cast<long>(SkarversGameController::shipsLost))
        .Add("sectors_cleared", static_cast<long>(SkarversGameController::sectorsCleared))
        .Add("wins", static_cast<long>(SkarversGameController::wins))
        .Add("fuel", static_cast<double>(STATE::Fuel))
        .AddRaw("sector", "[" + std::to_string(STATE::playerGalaxyX) + "," + std::to_string(STATE::playerGalaxyY) + "]");
    return json.str();
}

std::string CountersJson(const CounterSet& cs) {
    JsonLine json;
    cs.ForEachCounter([&json](const char* key, double value) {
        // The name is wrapped in std::string so that text is compared, not two pointers. The time
        // played keeps its fraction; other counters are cut to whole numbers, so 12.0 is written
        // as 12.
        if (key == std::string(CounterSet::s_TimePlayed)) json.Add(key, value);
        else json.Add(key, static_cast<long>(value));
    });
    return json.str();
}

// --bind for this run; the accessibility choices stored as the settings screen stores them.
void ApplyControlOptions(const Options& options) {
    Bindings& bindings = Bindings::Instance();
    // A bind whose action name does not parse is passed over, and the others still apply.
    for (const auto& [name, key] : options.binds) {
        BindingTable::Action action{};
        if (BindingTable::ParseAction(name, action)) bindings.Override(action, BindingTable::ParseKey(key));
    }
    // These are numbers and not bools so that -1 can mean "not given": 0 stores off, 1 stores on,
    // and -1 leaves the stored choice alone.
    if (options.reduceFlashes >= 0) Accessibility::SetReduceFlashes(options.reduceFlashes != 0);
    if (options.textSize >= 0) Accessibility::SetTextSizePercent(options.textSize);
    if (options.captions >= 0) Accessibility::SetCaptions(options.captions != 0);
    if (options.toggleThrust >= 0) Accessibility::SetToggleThrust(options.toggleThrust != 0);
    Captions::Instance();  // on every scene from here on
}

// A replay file played again in this run.
class SkarversPlayback : public Playback {
public:
    explicit SkarversPlayback(replay::Replay r) : player_(std::move(r)) {}
    ~SkarversPlayback() override {
        // The engine holds a pointer to player_, so the stage must be taken out before the member
        // is destroyed. Current() can be null here if the engine is already gone.
        if (engine::Engine* e = engine::Engine::Current()) e->RemoveStage(&player_);
    }
    void Boot() override {
        // The recorded settings are applied before the player becomes a stage, so they are in
        // place when its first frame comes.
        player_.ApplySettings();
        if (engine::Engine* e = engine::Engine::Current()) e->AddStage(&player_);  // after the window's
    }
    bool NextStep(float& step) override { return player_.NextStep(step); }
    void Finish() override { player_.Finish(); }
    bool matches() const override { return player_.matches(); }
    std::string SummaryJson() const override { return player_.SummaryJson(); }

private:
    replay::ReplayPlayer player_;
};

// Reads the recording and bends the run's options to it, so it has to run before those options are
// used to register and boot. If the file cannot be read it returns null with the reason in error
// and leaves the options as they were.
std::unique_ptr<Playback> OpenReplay(const std::string& file, Options& options, std::string& error) {
    replay::Replay r;
    if (!replay::ReadFile(file, r, error)) return nullptr;
    // Another build's simulation may differ in its last digit: it plays, and a difference is reported.
    if (r.build != BuildDate::s_BuildDate)
        engine::Log::Warning("replay", "recorded by build " + engine::Log::Printable(r.build) + ", this is " + BuildDate::s_BuildDate +
                                           ": it may not end the same");
    // A recorded campaign needs the campaign switch, so it is turned on for this run without
    // asking for the option. A recording of another mode leaves the switch as given.
    if (r.gameMode == static_cast<uint8_t>(ZunnGameMode::SKARVERS)) options.enableCampaign = true;
    options.platform = r.platform;
    options.start = "initgame";
    // The recorded game drives this run, so the autopilot and the daily challenge are off. View
    // and game mode are emptied because registerAll would otherwise store them as the player's own
    // choices.
    options.autopilot = false;
    options.daily = false;
    options.view.clear();
    options.gameMode.clear();
    options.services.clear();
    // The window takes the size of the first recorded frame if both sides are at least 64:
    // 1920x1080 is adopted, while 1920x40 or a recording without frames keeps the size from the
    // options.
    if (!r.frames.empty() && r.frames.front().width >= 64 && r.frames.front().height >= 64) {
        options.windowWidth = r.frames.front().width;
        options.windowHeight = r.frames.front().height;
    }
    // The recording is moved into the player, so r must not be read after this.
    return std::make_unique<SkarversPlayback>(std::move(r));
}

}  // namespace

// Gives other code the same rule that Prefs and the Game record get, so a change to KeepsLarger
// reaches all three.
bool IsProgressKey(const std::string& key) { return KeepsLarger(key); }

void RegisterSkarversHooks() {
    engine::Prefs::SetKeepsLarger(KeepsLarger);
    RegisterGameHooks();
    RegisterCampaignHooks();
    RegisterPresentationHooks();
    RegisterInputHooks();
    RegisterOnlineHooks();
    RegisterHighScoreHooks();
    RegisterMenuHooks();
}

Game SkarversGame() {
    Game game;
    game.firstScene = "zeroscene";
    game.registerAll = [](const Options& options) {
        const bool replaying = !options.replay.empty();
        // OpenReplay has emptied the command line's services, and skipping this call keeps the
        // settings file out of a replay as well.
        if (!replaying) ApplyServiceSettings(options);
        // Set ahead of the registrations, so that whichever of them reads the switch sees this
        // run's value.
        if (options.enableCampaign) ProductConfiguration::EnableSkarvers = true;
        RegisterSkarversHooks();
        RegisterModels();
        RegisterPresentationAssets();
        RegisterInputScenes();
        RegisterGame();
        RegisterMenus();
        RegisterOptionScreens();
        RegisterScoreScreens();
        // An empty or different text matches none of these four tests and leaves the stored choice
        // alone.
        if (options.view == "basic") SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);
        if (options.view == "third") SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
        if (options.gameMode == "arcade") SETTINGS::SetzunnGameMode(ZunnGameMode::ARCADE);
        if (options.gameMode == "campaign") SETTINGS::SetzunnGameMode(ZunnGameMode::SKARVERS);
        ApplyControlOptions(options);
        // A replay is not recorded again, and without an engine there is nothing to add the
        // recorder to as a stage.
        if (!replaying && engine::Engine::Current()) {
            // The run's recorder: every game played is kept in the data folder's replays.
            const std::string data = engine::Platform::DataDir();
            replay::ReplayRecorder& recorder = replay::StartRunRecorder(
                data.empty() ? std::string() : data + "/" + replay::ReplayLibrary::kFolderName);
            engine::Engine::Current()->AddStage(&recorder);
            if (options.daily) recorder.SetNextDaily(replay::TodayUtc());
            // A finished game's replay goes to the score service beside its score, to be verified.
            recorder.onWritten = [](const replay::Replay& r, const std::string&) {
                if (r.ending == replay::Ending::Abandoned) return;  // no score was posted for it
                const GlobalHighScoreEntry record = HighScoreLocal::ThisGamesRecord();
                // The replay is sent only if it belongs to the record at hand: with a record of
                // 5000 and a replay that ended on 4800 nothing goes out, nor does a score below
                // the minimum.
                if (record.Score < HighScoreLocal::MinimumGlobalScore || record.Score != r.result.score) return;
                const std::vector<uint8_t> bytes = replay::Encode(r);
                // The string serves as a container of bytes here; built from two iterators, it
                // keeps zero bytes instead of stopping at the first.
                GlobalHighScoreTable::ReportReplay(record, std::string(bytes.begin(), bytes.end()));
            };
            if (CanWatch()) ReplayHooks::Watch = [](const std::string& file, bool anyInputEnds) { RequestWatch(file, anyInputEnds); };
            replay::ReplayRecorder* r = &recorder;
            ReplayHooks::PlayDaily = [r] {
                // The day is set before the scene loads, so that the game started there is the
                // daily one. It is read at each call, so a session running past midnight UTC gets
                // the new day's challenge.
                r->SetNextDaily(replay::TodayUtc());
                SceneHelper::LoadScene(SceneNames::Initgame);
            };
        }
        if (options.autopilot) {
            Autopilot::Create();
            // The pilot presses the default menu keys; the player's chosen ones stand in for them.
            Autopilot::SetKeyPresser([](engine::KeyCode key) {
                PressKeyNextFrame(static_cast<int>(Bindings::Instance().Translate(key)));
            });
        }
    };
    game.keepsLarger = KeepsLarger;
    game.openReplay = OpenReplay;
    // The main menu is the device's: on a television the television menu, with its camera scene.
    game.openStart = [](const std::string& scene) {
        // The two main menus have activation functions of their own; other names are loaded
        // directly as scenes.
        if (scene == mainmenu::s_Mainmenu_PRIVATE) mainmenu::ActivateMainMenu();
        else if (scene == mainmenu_tv::s_SceneName) mainmenu_tv::ActivateForMainmenu();
        else engine::SceneManager::LoadScene(scene);
    };
    game.addSummary = [](JsonLine& line) {
        // The global best is 0 while there is no entry to read, so the field is present in each
        // summary. The campaign's figures are added below only once a campaign has started, so a
        // reader of the summary must allow for their absence.
        line.Add("score", static_cast<long>(STATE::score))
            .Add("wave", static_cast<long>(STATE::wave))
            .Add("ships", static_cast<long>(STATE::ships))
            .Add("games_over", static_cast<long>(STATE::gamesOver))
            .Add("global_best", static_cast<long>(highscores::ghse ? highscores::ghse->Score : 0))  // the high-score screen's
            .AddRaw("this_game", CountersJson(STATE::cs_thisgame()))
            .AddRaw("all_time", CountersJson(STATE::cs_alltime()))
            .Add("sounds_played", static_cast<long>(AUDIO::PlayedSounds().size()))
            .Add("sounds_missing", std::vector<std::string>(AUDIO::MissingSounds().begin(), AUDIO::MissingSounds().end()));
        if (SkarversGameController::campaignsStarted > 0) line.AddRaw("campaign", CampaignJson());
    };
    return game;
}

}  // namespace app
