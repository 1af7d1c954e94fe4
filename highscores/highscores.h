#pragma once

#include "engine/context/Context.h"
#include "game/SceneNames.h"

#include "highscores/GlobalHighScoreEntry.h"
#include "input/MicroTouch.h"

#include "engine/core/Component.h"
#include "engine/gui/Rect.h"

#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

// The score screen's entry, play-button hook and global-best lookup: the run's (a slot of the current context).
struct ScoreScreenState {
    static ScoreScreenState& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<ScoreScreenState, Member>;

    std::function<void(const engine::Rect&)> PlayButton{};
    std::optional<GlobalHighScoreEntry> ghse{};
    bool DidBackReport = false;
    std::function<std::optional<GlobalHighScoreEntry>(const GlobalHighScoreEntry&)> globalBestLookup_{};
};

// The high-score screen after each game and from the main menu: the current mode's local table with
// the global best on its last line, a mode switch, the play button, a strip at the left edge that
// erases the local scores when held for EraseMaxTime, and a three-finger hold that opens statistics.
class highscores : public engine::Component {
public:
    static constexpr const char* s_SceneName      = SceneNames::Highscores;
    static constexpr const char* s_t2d_gamecenter = "Textures/uibuttons/20130829_game_center";

    static constexpr float EraseMaxTime        = 5.0f;   // seconds the erase strip must be held
    static constexpr float TripleTouchRequired = 3.0f;   // seconds of three fingers down for statistics
    static constexpr int   TripleTouchCount    = 3;
    static constexpr float EraseStripFraction  = 0.1f;   // of the panel width, from the screen's left edge
    static constexpr int   MaxScoreLines       = 100;
    static constexpr int   FirstScoreLine      = 2;      // BR1 line of the best local score
    static constexpr int   ModeButtonLine      = 5;      // BR1 line the mode button sits against
    static constexpr int   RankFontSize        = 16;     // the rank note's ("NEW #3")

    // The main menu's play button (tap plays, hold opens mode selection), drawn in the last row; the
    // menus register it at start-up.
    static constexpr ScoreScreenState::Field<&ScoreScreenState::PlayButton> PlayButton{};

    static constexpr const char* s_LastScore    = "Last Score: ";
    static constexpr const char* s_HighScores   = "HIGH SCORES";
    static constexpr const char* s_GlobalBest   = "  (GLOBAL\n   BEST)";
    static constexpr const char* s_NoScore      = "-";
    static constexpr const char* s_GameMode     = "GAME\nMODE";
    static constexpr const char* s_Erasing      = "ERASING LOCAL SCORES - RELEASE TO CANCEL!";
    static constexpr const char* s_EraseHint    = "touch and hold here to erase all local scores";
    static constexpr const char* s_NewEntry     = "NEW #";
    static constexpr const char* s_Watch        = "WATCH";
    static constexpr const char* s_WatchNew     = "WATCH\nNEW";

    // The last game's entry (HighScoreLocal::NewEntryRank) is drawn in NewEntryColor with its rank
    // beside it: on its line when that is shown, else after the last score at the top. The colour
    // pulses for NewEntryPulseTime after a screen opens, then holds.
    static constexpr float NewEntryPulseTime = 2.0f;
    static glm::vec4   NewEntryColor(float shownFor);
    static std::string RankText(int rank);  // rank as GetScore counts: 0 is "NEW #1"

    // The global best of the current mode, or the record last reported retroactively.
    static constexpr ScoreScreenState::Field<&ScoreScreenState::ghse> ghse{};
    static constexpr ScoreScreenState::Field<&ScoreScreenState::DidBackReport> DidBackReport{};

    float                   tripleTouchTime = 0.0f;
    std::vector<MicroTouch> mts;
    std::string             EraseStatus;
    float                   EraseProgress = 0.0f;
    float                   shownFor      = 0.0f;  // seconds since the screen opened, unscaled

    // The rectangle of layout line n; negative n counts up from near the bottom.
    static engine::Rect BR1(int n);
    static void UpdateCheckGlobalHighScoreTable();
    static bool HaveAnyHighScoresBeenRecorded();

    // One line of the score list as the GUI pass draws it.
    struct ScoreLine {
        engine::Rect rect;
        std::string  text;
        bool         globalBest = false;
        bool         newEntry   = false;
    };
    // As many lines as fit above the second-last menu row, at most MaxScoreLines: the mode's table, or
    // given a day's scores (highest first) the daily challenge's table (no global best on it).
    static std::vector<ScoreLine> ScoreLines(const std::vector<int>* day = nullptr);
    // The new entry's rank in that table (HighScoreLocal::NoNewEntry when it has none).
    static int NewRank(const std::vector<int>* day);

    // After a daily challenge the screen shows the day's own table under the day's title, its new entry
    // marked; the mode button goes back to the mode's table.
    static constexpr const char* s_Daily = "DAILY CHALLENGE ";
    int dailyDay = -1;  // the day shown, -1 for the mode's table
    std::vector<int> dayScores;  // its table, read when the screen opens (no game ends while it shows)
    const std::vector<int>* ShownDay() const { return dailyDay >= 0 ? &dayScores : nullptr; }
    static engine::Rect ModeButtonRect();  // the GAME MODE button at the right edge
    // Under it, the kept games to watch: "WATCH" the mode's best (W; button 3 on a pad), then "WATCH NEW"
    // the game that made the new entry when that is not the best one (N). Shown where the run can
    // show a replay and the game is kept.
    static engine::Rect WatchButtonRect(int index);
    std::string watchBest;  // the files the buttons show, "" for no button
    std::string watchNew;
    // Where the rank note ("NEW #3") of the marked row goes: right of its score, or left of it when the
    // GAME MODE button's column takes the space on the right (a narrow portrait screen).
    static engine::Rect RankNoteRect(const ScoreLine& line, const std::string& note);

    // Where the global best of a mode comes from: by default the score service's cached best for the
    // record's mode (none while offline). Settable so tests can supply their own.
    using GlobalBestLookup = std::function<std::optional<GlobalHighScoreEntry>(const GlobalHighScoreEntry&)>;
    static void SetGlobalBestLookup(GlobalBestLookup lookup);

    // The scene's objects: a "Main Camera", a "Directional light" and the script object.
    static void BuildScene();

    void Start() override;
    void Update() override;
    void OnGui() override;


private:
    void UpdateErase(float dt);
    void UpdateStatisticsGesture(float dt);
    static int  LocalBest();
    void GuiScores(const std::vector<ScoreLine>& lines) const;
    void UpdateWatch();
    void FindWatchable();
    // What the watch buttons were found for: they are looked for again only when it changes.
    struct WatchKey {
        int  gameMode = -1, viewMode = -1, dailyDay = -2;
        bool canWatch = false;
        bool operator==(const WatchKey&) const = default;
    };
    WatchKey watchFor_;
    void GuiWatchButtons() const;
    void GuiRankNote(const std::vector<ScoreLine>& lines, const engine::Rect& lastScore) const;
    void GuiModeButtons();
    void GuiEraseStrip() const;

    std::shared_ptr<engine::Texture> _t2d_gamecenter;
    static constexpr ScoreScreenState::Field<&ScoreScreenState::globalBestLookup_> globalBestLookup_{};
};
