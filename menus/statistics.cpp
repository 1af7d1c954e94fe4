/*
 * Shows one CounterSet as lines of title and value, with allTime choosing the set. Statistics
 * turns the counters into text, Line turns a line number into a screen area, and OnGui walks the
 * list with lineno as the running position, which DisplayStatistic moves on. Keys are read in
 * Update and LateUpdate, the tap in OnGui; key and tap flip the same allTime.
 */
#include "menus/statistics.h"

#include "game/SceneHelper.h"

#include "game/CounterSet.h"
#include "game/STATE.h"
#include "input/Escape.h"
#include "menus/mainmenu.h"
#include "presentation/BackgroundOriginal.h"
#include "presentation/MR.h"
#include "presentation/OurStyles.h"

#include "engine/core/Object.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"

#include <string>


namespace {

constexpr float kTitleHeight    = 0.08f;  // of the screen height
constexpr float kLinesHeight    = 0.95f;
constexpr float kLineLeft       = 0.05f;
constexpr float kLineWidth      = 0.9f;
constexpr float kLineHeight     = 0.06f;
constexpr int   kFirstDataLine  = 2;
constexpr const char* kPercentSign = "%";

}  // namespace

std::function<void()> statistics::returnDelegate() { return SceneHelper::ReturnFrom(s_SceneName); }

void statistics::SetReturnDelegate(std::function<void()> action) { SceneHelper::SetReturnFrom(s_SceneName, std::move(action)); }

int statistics::HitPercent(const CounterSet& cs) {
    if (cs.shots_fired <= 0) return 0;
    // Widened before multiplying, so that the hundredfold count is held in 64 bits. Example: 7
    // hits of 9 shots give 700 / 9 = 77.
    return static_cast<int>(static_cast<long long>(cs.shots_hit) * 100 / cs.shots_fired);
}

std::vector<statistics::Statistic> statistics::Statistics(const CounterSet& cs) {
    const auto n = [](long long v) { return std::to_string(v); };
    return {
        {"Points Scored", n(cs.points_scored)},
        {"Shots Fired", n(cs.shots_fired)},
        {"Shots Hit", n(cs.shots_hit)},
        {"Hit Percent", n(HitPercent(cs)), true},
        {"Large Rocks", n(cs.destroyed_asteroids_large)},
        {"Medium Rocks", n(cs.destroyed_asteroids_medium)},
        {"Small Rocks", n(cs.destroyed_asteroids_small)},
        {"Large Saucers", n(cs.destroyed_saucers_large)},
        {"Small Saucers", n(cs.destroyed_saucers_small)},
        {"Waves Completed", n(cs.waves_completed)},
        {"Powerups Collected", n(cs.powerups_collected)},
        {"Times Phazed Out", n(cs.phaze_use_count)},
        {"Games Completed", n(cs.games_completed)},
        {"Time Played (sec)", n(static_cast<long long>(cs.time_played))},
    };
}

const CounterSet& statistics::ShownCounters() const { return allTime ? STATE::cs_alltime() : STATE::cs_thisgame(); }

std::string statistics::Heading() const { return allTime ? "(All Games Played)" : "(Last Game Played)"; }

engine::Rect statistics::Line(int n) {
    return MR::SR(kLineLeft, kTitleHeight + static_cast<float>(n) * kLinesHeight / lineCount, kLineWidth, kLineHeight);
}

void statistics::DisplayStatistic(const std::string& title, const std::string& contents) {
    const engine::Rect r = Line(lineno);
    engine::Gui::Label(r, title + ":", &OurStyles::LABELLJ(dataFontSize));
    engine::Gui::Label(r, contents, &OurStyles::LABELRJ(dataFontSize));
    ++lineno;
}

void statistics::Start() {
    GetObject()->AddComponent<Escape>();
    GetObject()->AddComponent<BackgroundOriginal>();  // the star field the other screens have
}

void statistics::Update() {
    // One test for both keys, so pressing them in the same frame flips the choice once, not twice.
    if (engine::Input::GetKeyDown(engine::KeyCode::S) || engine::Input::GetKeyDown(engine::KeyCode::A))
        allTime = !allTime;
}

// After every update, so that when the back component also answers the key this screen's destination
// is the one asked for last, and so the one reached.
void statistics::LateUpdate() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    // An empty function is skipped, since calling it would throw.
    if (const std::function<void()> leave = returnDelegate()) leave();
}

void statistics::OnGui() {
    const engine::Rect title = MR::SR(0.0f, 0.0f, 1.0f, kTitleHeight);
    engine::Gui::Label(title, "STATISTICS", &OurStyles::LABELCJ(titleFontSize));
    lineno = 0;

    const engine::Rect line0 = Line(0);
    const engine::Rect toggleArea{title.x, title.y, title.width, line0.y + line0.height - title.y};
    if (engine::Gui::Button(toggleArea, "", &OurStyles::ButtonInvisible(dataFontSize))) allTime = !allTime;

    engine::Gui::Label(line0, Heading(), &OurStyles::LABELCJ(dataFontSize));
    lineno = kFirstDataLine;

    for (const Statistic& s : Statistics(ShownCounters())) {
        // Taken before DisplayStatistic, which advances lineno; afterwards Line(lineno) would give
        // the line below.
        const engine::Rect r = Line(lineno);
        DisplayStatistic(s.title, s.value);
        if (!s.percent) continue;
        // Starts where the value's area ends, so the sign does not push the digits out of their
        // column.
        const engine::Rect justRight{r.x + r.width, r.y, r.width, r.height};
        engine::Gui::Label(justRight, kPercentSign, &OurStyles::LABELLJ(dataFontSize));
    }
}
