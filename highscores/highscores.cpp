/*
 * Runs the high-score screen and looks after the global best that the television menu box shows
 * too. Start chooses between a daily challenge's table and the current mode's own: dailyDay is the
 * day shown, or negative for the mode's table, and most of the other methods branch on it. Update
 * handles keys, replays, the hold that erases scores and the touch gesture for statistics, and
 * OnGui then draws from the state it left. ScoreLines is the one source of the rows, so the
 * backing, the scores and the rank note agree on where each row lies.
 */
#include "highscores/highscores.h"

#include "audio/Music.h"
#include "audio/AUDIO.h"
#include "presentation/AttractMode.h"
#include "game/STATE.h"
#include "highscores/GlobalHighScoreTable.h"
#include "highscores/HighScoreLocal.h"
#include "highscores/HighScoreSocial.h"
#include "input/Escape.h"
#include "input/MyInput.h"
#include "settings/configure.h"
#include "presentation/LAZY.h"
#include "replay/DailyChallenge.h"
#include "replay/DailyTable.h"
#include "replay/KeptGames.h"
#include "replay/ReplayHooks.h"
#include "game/SceneHelper.h"
#include "presentation/HUDForZunn.h"
#include "presentation/MR.h"
#include "presentation/MenuStage.h"
#include "presentation/OurStyles.h"
#include "presentation/UIEffects.h"
#include "presentation/UIColor.h"
#include "settings/ProductConfiguration.h"
#include "settings/SETTINGS.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

ScoreScreenState& ScoreScreenState::Get() { return engine::Context::Current().Get<ScoreScreenState>(); }

namespace {

constexpr float kLinePitch   = 0.65f / 14.0f;  // of the screen height, between layout lines
constexpr float kLineTop     = 0.025f;
constexpr float kLineAspect  = 0.25f;          // height over width
constexpr float kBottomTop   = 0.7f;           // where the negative lines count up from
constexpr int   kFontSize    = 20;
constexpr int   kGlobalFont  = 10;
constexpr int   kModeFont    = 16;
constexpr int   kWatchFont   = 14;          // "WATCH" fills the square at the mode button's size
constexpr int   kSocialFont  = 10;
constexpr int   kEraseFont   = 12;
constexpr int   kRankFont    = highscores::RankFontSize;
constexpr float kRankGap     = 0.3f;           // of a line's height, between a score and its rank
constexpr float kModeButtonInset = 1.25f;      // sides from the right edge
constexpr float kWatchButtonGap  = 0.25f;      // sides between the right column's buttons
constexpr float kEraseStripWidth = 0.08f;      // of the panel width
constexpr float kEraseStripCentre = 0.04f;
constexpr float kPulseRate    = 10.0f;
constexpr int   kBehind       = 10;            // GUI depth of the bar behind its caption
// Summed frame steps fall a hair short of the whole seconds they add up to; a hold counts as done
// once it is within this of its length.
constexpr float kHoldTolerance = 1.0e-4f;

bool HeldLongEnough(float held, float required) { return held >= required - kHoldTolerance; }

const glm::vec4 kLastScoreColor{0.6f, 1.0f, 0.6f, 1.0f};
const glm::vec4 kEraseBarColor{0.6f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kEraseIdleColor{0.4f, 0.4f, 0.4f, 1.0f};
const glm::vec4 kGlobalBestColor{0.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kWhite{1.0f};
constexpr float kNewEntryFlashes = 3.0f;  // per second while the mark pulses

std::string Upper(std::string s) {
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace


// A lookup set here replaces only the question for the global best; reports still go to
// GlobalHighScoreTable. An empty one brings back the table's own lookup.
void highscores::SetGlobalBestLookup(GlobalBestLookup lookup) { globalBestLookup_ = std::move(lookup); }

engine::Rect highscores::BR1(int n) {
    engine::Rect r = MR::SR(0.1f, 0.0f, 0.8f, 0.0f);
    r.height = r.width * kLineAspect;
    const float h = MR::H();
    if (n >= 0) r.y = MR::Y() + (static_cast<float>(n) * kLinePitch + kLineTop) * h;
    else r.y = MR::Y() + kBottomTop * h + r.height * static_cast<float>(n) - 0.5f * r.height;
    return r;
}

int highscores::LocalBest() { return HighScoreLocal::GetScore(0); }

bool highscores::HaveAnyHighScoresBeenRecorded() { return LocalBest() > 0; }

// Called every frame by this screen and by the television box. Takes over the best that the lookup
// returns, and when the local best beats it, posts the local best and shows that in its place.
// Example: the service knows 5000 and the device 7000. The 7000 is posted and shown, later answers
// of 5000 or none leave it standing, and the first answer of 7000 or more replaces it.
void highscores::UpdateCheckGlobalHighScoreTable() {
    const std::string prefix = HighScoreLocal::PrefixToUse();
    GlobalHighScoreEntry query;
    query.ModeID = prefix;
    std::optional<GlobalHighScoreEntry> best =
        globalBestLookup_ ? globalBestLookup_(query) : GlobalHighScoreTable::GetGlobalHighScore(query);
    // The reported record stands until the service knows of a score at least as high: until then the
    // lookup still holds the beaten best (or nothing while it fetches anew).
    const bool reportStands = DidBackReport && ghse && ghse->Comment == GlobalHighScoreEntry::s_Comment_RetroactivelyReported &&
                              (!best || best->Score < ghse->Score);
    if (!reportStands) ghse = best;
    // With no global best at hand there is nothing to compare, so a fetch under way, a failed one
    // or being offline never leads to a post. DidBackReport stops this from posting again on every
    // following frame.
    if (!ghse || DidBackReport) return;
    const int localBest = LocalBest();
    if (localBest <= 0 || localBest <= ghse->Score) return;
    DidBackReport = true;
    ghse = GlobalHighScoreEntry(prefix, localBest, 0.0f, 0, "");
    // The comment is what marks the entry as a report of this method; without it the next call
    // would put the older looked-up best back.
    ghse->Comment = GlobalHighScoreEntry::s_Comment_RetroactivelyReported;
    GlobalHighScoreTable::ReportScore(*ghse);
}

// Starts at white, since flash and fade are both 1 at time 0, and returns to the plain mark colour
// at 1/6 s, when the cosine reaches -1. Times outside the pulse, negative ones included, give the
// plain colour.
glm::vec4 highscores::NewEntryColor(float shownFor) {
    if (shownFor >= NewEntryPulseTime || shownFor < 0.0f) return kLastScoreColor;
    // Flashes towards white that fade out as the pulse ends, so the mark settles without a jump.
    const float flash = 0.5f + 0.5f * std::cos(glm::two_pi<float>() * kNewEntryFlashes * shownFor);
    const float fade = 1.0f - shownFor / NewEntryPulseTime;
    return kLastScoreColor + (kWhite - kLastScoreColor) * (flash * fade);
}

std::string highscores::RankText(int rank) { return s_NewEntry + std::to_string(rank + 1); }

// A day's table carries no mark of its own, so the last score is searched for by value. The
// position found is also the row ScoreLines gives it: with 900, 700, 700, 500 and a score of 700
// the rank is 1, the first of the equals. A score of 0 never counts as an entry.
int highscores::NewRank(const std::vector<int>* day) {
    if (!day) return HighScoreLocal::NewEntryRank();
    const auto at = std::find(day->begin(), day->end(), static_cast<int>(STATE::score));
    return STATE::score > 0 && at != day->end() ? static_cast<int>(at - day->begin()) : HighScoreLocal::NoNewEntry;
}

// Builds the rows from the top down until MaxScoreLines is reached or a row touches the area of
// the lower buttons. Rows past the end of the table show s_NoScore. BR1 gives each row its height
// and vertical place, the narrower column its sides.
std::vector<highscores::ScoreLine> highscores::ScoreLines(const std::vector<int>* day) {
    const int newRank = NewRank(day);
    const engine::Rect column = MR::SR(0.3f, 0.0f, 0.4f, 0.0f);
    const float limit = MR::mr8(-2).y;
    std::vector<ScoreLine> lines;
    for (int n = FirstScoreLine; static_cast<int>(lines.size()) < MaxScoreLines; ++n) {
        engine::Rect r = BR1(n);
        r.x = column.x;
        r.width = column.width;
        const int i = n - FirstScoreLine;
        const int score = !day ? HighScoreLocal::GetScore(i) : i < static_cast<int>(day->size()) ? (*day)[static_cast<size_t>(i)] : 0;
        const bool newEntry = i == newRank;
        lines.push_back({r, score > 0 ? HUDForZunn::FormatScore(score) : s_NoScore, false, newEntry});
        // Tested after the push, so the row that reaches the limit still belongs to the list. With
        // a positive MaxScoreLines the list therefore has at least one row, which the calls of
        // lines.back() here and in OnGui need.
        if (r.yMax() >= limit) break;
    }
    // The global best takes over the last row, whatever local score stood there. Clearing newEntry
    // makes GuiRankNote treat a new entry on that row as off the list and put its rank beside the
    // last score. A day's table has no global best.
    if (!day && ghse && ghse->Score > 0) {
        lines.back().text = HUDForZunn::FormatScore(ghse->Score);
        lines.back().globalBest = true;
        lines.back().newEntry = false;
    }
    return lines;
}

void highscores::BuildScene() {
    BuildMenuCameraAndLight();
    engine::CreateObject(s_SceneName)->AddComponent<highscores>();
}

void highscores::Start() {
    // A negative day means that the last score belongs to no daily challenge, and the screen then
    // shows the mode's table.
    dailyDay = replay::LastDailyScoring(STATE::score);
    if (dailyDay >= 0) dayScores = replay::DailyTable::Scores(dailyDay);
    Music::Play(Music::MenuTrack);
    GetObject()->AddComponent<Escape>();
    GetObject()->AddComponent<AttractMode>();
}

void highscores::Update() {
    shownFor += engine::Time::UnscaledDeltaTime();
    UpdateCheckGlobalHighScoreTable();
    // Must come before UpdateStatisticsGesture, which counts the touches in mts. UpdateErase
    // gathers its own points, because it also accepts the mouse.
    mts = MicroTouch::GatherMicroTouches();
    if (STATE::TakeGameOverAudio()) AUDIO::VocoderGameOver();
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) || engine::Input::GetKeyDown(engine::KeyCode::Return))
        SceneHelper::LoadMainMenu();
    UpdateWatch();
    const float dt = engine::Time::DeltaTime();
    // Erasing clears the mode's table, so the hold counts only while that table is on display and
    // has something to lose.
    if (dailyDay < 0 && HaveAnyHighScoresBeenRecorded()) UpdateErase(dt);
    UpdateStatisticsGesture(dt);
}

void highscores::UpdateWatch() {
    // Everything the choice of replays depends on. FindWatchable runs only when one of these
    // values changes, not on every frame; going back from a day's table to the mode's changes
    // dailyDay and so triggers it too.
    const WatchKey key{static_cast<int>(SETTINGS::zunnGameMode()), static_cast<int>(SETTINGS::zunnViewMode()), dailyDay,
                       static_cast<bool>(ReplayHooks::Watch)};
    if (key != watchFor_) {
        watchFor_ = key;
        FindWatchable();
    }
    const bool pad = configure::Instance().TV && MyInput::Instance().Button3Down();
    // The second argument says whether a tap ends the showing; one started by key or pad passes
    // false. The else lets at most one showing start per frame, the best game first.
    if (!watchBest.empty() && (engine::Input::GetKeyDown(engine::KeyCode::W) || pad)) ReplayHooks::Watch(watchBest, false);
    else if (!watchNew.empty() && engine::Input::GetKeyDown(engine::KeyCode::N)) ReplayHooks::Watch(watchNew, false);
}

// Decides what the one or two watch buttons play. A new entry at rank 3 with a best game on file
// gives both buttons. The same entry with no best game on file, or an entry at rank 0, gives one
// button that plays the new game. watchNew is therefore filled only when watchBest is.
void highscores::FindWatchable() {
    const int rank = NewRank(ShownDay());
    const std::string best = replay::BestGameOfMode(dailyDay >= 0);
    std::string fresh = rank == HighScoreLocal::NoNewEntry ? "" : replay::LastGameScoring(STATE::score);
    // A new entry at the top is the best the table knows: one button, which shows the game just played.
    if (!fresh.empty() && (rank == 0 || best.empty())) {
        watchBest = std::move(fresh);
        watchNew.clear();
    } else {
        watchBest = best;
        watchNew = std::move(fresh);
    }
}

// A held mouse button counts as a touch here, so a desktop player can erase too (GUI and engine
// pixels share their x).
void highscores::UpdateErase(float dt) {
    const float stripRight = EraseStripFraction * MR::W();
    const std::vector<glm::vec2> pressed = MicroTouch::GatherPressedGuiPoints();
    const bool held = std::any_of(pressed.begin(), pressed.end(),
                                  [stripRight](const glm::vec2& p) { return p.x < stripRight; });
    // Letting go or sliding out of the strip starts the hold over, so only an unbroken hold
    // erases.
    if (!held) {
        EraseProgress = 0.0f;
        EraseStatus = s_EraseHint;
        return;
    }
    EraseStatus = s_Erasing;
    EraseProgress += dt;
    if (!HeldLongEnough(EraseProgress, EraseMaxTime)) return;
    // Reset before the table goes: with no scores left, Update stops calling this method, and a
    // full bar would otherwise be waiting when the next score arrives.
    EraseProgress = 0.0f;
    HighScoreLocal::ClearAll();
    STATE::ClearLastArcadeScore();
    AUDIO::PlayAccept();
}

void highscores::UpdateStatisticsGesture(float dt) {
    // Needs exactly this number of touches; one more or one fewer starts the time again.
    if (static_cast<int>(mts.size()) != TripleTouchCount) {
        tripleTouchTime = 0.0f;
        return;
    }
    tripleTouchTime += dt;
    if (!HeldLongEnough(tripleTouchTime, TripleTouchRequired)) return;
    tripleTouchTime = 0.0f;
    SceneHelper::SetReturnFrom(SceneNames::Statistics, [] { SceneHelper::LoadMainMenu(); });
    SceneHelper::LoadScene(SceneNames::Statistics);
}

void highscores::OnGui() {
    using engine::Gui;
    const float sw = MR::ScreenWidth();
    const float sh = MR::ScreenHeight();
    const engine::Rect lastScore{0.0f, 0.01f * sh, sw, 0.06f * sh};
    // The list, from its heading to its last line, is backed against the rocks drifting behind it
    // (drawn first, so everything after lies over it).
    const std::vector<ScoreLine> lines = ScoreLines(ShownDay());
    const engine::Rect band = MR::SR(0.22f, 0.0f, 0.56f, 0.0f);
    const float top = BR1(0).y;
    UIEffects::TextBacking({band.x, top, band.width, lines.back().rect.yMax() - top});
    if (STATE::score > 0) {
        Gui::SetColor(kLastScoreColor);
        Gui::Label(lastScore, s_LastScore + HUDForZunn::FormatScore(STATE::score), &OurStyles::LABELCJ(kFontSize));
    }
    engine::Rect title = BR1(0);
    title.x = 0.0f;
    title.width = sw;
    Gui::SetColor(UIColor::Yellow);
    const std::string heading = dailyDay >= 0 ? s_Daily + replay::DayName(dailyDay) : ProductConfiguration::GetCurrentPlayModeShortDescription();
    Gui::Label(title, Upper(heading), &OurStyles::LABELCJ(kFontSize));
    Gui::SetColor(kWhite);
    Gui::Label(BR1(1), s_HighScores, &OurStyles::LABELCJ(kFontSize));
    GuiScores(lines);
    GuiRankNote(lines, lastScore);
    GuiModeButtons();
    GuiWatchButtons();
    if (PlayButton) PlayButton(MR::mr8(-1));
    GuiEraseStrip();
}

// Draws every row right-aligned in the one column. The global best's caption starts at the right
// edge of its row and is drawn in the same colour, as the colour is not changed in between.
void highscores::GuiScores(const std::vector<ScoreLine>& lines) const {
    using engine::Gui;
    Gui::SetSkin(nullptr);
    for (const ScoreLine& line : lines) {
        Gui::SetColor(line.globalBest ? kGlobalBestColor : line.newEntry ? NewEntryColor(shownFor) : kWhite);
        Gui::Label(line.rect, line.text, &OurStyles::LABELRJ(kFontSize));
        if (!line.globalBest) continue;
        engine::Rect note = line.rect;
        note.x = line.rect.xMax();
        Gui::Label(note, s_GlobalBest, &OurStyles::LABELLJ(kGlobalFont));
    }
    Gui::SetColor(kWhite);
}

// Writes the rank of the last game's entry beside its row or, when no row carries the mark, after
// the last score at the top.
void highscores::GuiRankNote(const std::vector<ScoreLine>& lines, const engine::Rect& lastScore) const {
    using engine::Gui;
    const int rank = NewRank(ShownDay());
    if (rank == HighScoreLocal::NoNewEntry) return;
    const engine::GuiStyle& style = OurStyles::LABELLJ(kRankFont);
    engine::Rect note;
    const auto shown = std::find_if(lines.begin(), lines.end(), [](const ScoreLine& l) { return l.newEntry; });
    if (shown != lines.end()) {
        note = RankNoteRect(*shown, RankText(rank));
    } else {
        // Off the list: after the last score, centred as that is.
        const float textWidth = Gui::CalcSize(s_LastScore + HUDForZunn::FormatScore(STATE::score), OurStyles::LABELCJ(kFontSize)).x;
        note = lastScore;
        // The last score is centred, so its text ends half its width right of the centre. On a
        // screen 1000 wide, with text 300 wide and a gap of 18, the note starts at 500 + 150 + 18
        // = 668 and has the remaining 332.
        note.x = lastScore.center().x + 0.5f * textWidth + kRankGap * lastScore.height;
        note.width = lastScore.xMax() - note.x;
    }
    Gui::SetColor(NewEntryColor(shownFor));
    Gui::Label(note, RankText(rank), &style);
    Gui::SetColor(kWhite);
}

// Places the rank right of the score, or left of it where it would run under the buttons. Example:
// a row ends at 700, the gap is 15 and the note is 80 wide, so it would reach 795. With buttons
// from 780 on, and a score 120 wide that starts at 580, the note moves to 485 and ends at 565, one
// gap before the score.
engine::Rect highscores::RankNoteRect(const ScoreLine& line, const std::string& note) {
    using engine::Gui;
    const float        gap    = kRankGap * line.rect.height;
    const float        needed = Gui::CalcSize(note, OurStyles::LABELLJ(kRankFont)).x;
    engine::Rect       right  = line.rect;
    right.x = line.rect.xMax() + gap;
    // The right column: the mode button and the watch buttons under it.
    engine::Rect column = ModeButtonRect();
    // Reaches down to the second watch button whether or not it is drawn, so the note does not
    // jump when a replay turns up.
    column.height = WatchButtonRect(1).yMax() - column.y;
    const bool underButton = right.x + needed > column.x && right.y < column.yMax() && right.yMax() > column.y;
    if (!underButton) return right;
    // The score is right-aligned in a wider row, so its left end has to be measured from the text.
    const float scoreWidth = Gui::CalcSize(line.text, OurStyles::LABELRJ(kFontSize)).x;
    return {line.rect.xMax() - scoreWidth - gap - needed, line.rect.y, needed, line.rect.height};
}

// A square standing on the top edge of its anchor line. With a side of 40 on a screen 1000 wide it
// starts at 950, which leaves a quarter of a side free at the edge.
engine::Rect highscores::ModeButtonRect() {
    const engine::Rect anchor = BR1(ModeButtonLine);
    const float side = anchor.height;
    return {MR::ScreenWidth() - kModeButtonInset * side, anchor.y - side, side, side};
}

engine::Rect highscores::WatchButtonRect(int index) {
    engine::Rect r = ModeButtonRect();
    // With a side of 40, button 0 starts 50 below the top of the mode button and button 1 starts
    // 100 below it, so a gap of 10 parts each from the one above.
    r.y += (index + 1) * r.height * (1.0f + kWatchButtonGap);
    return r;
}

void highscores::GuiWatchButtons() const {
    using engine::Gui;
    // A touch device has no key to end a showing with: a tap does.
    const configure& device = configure::Instance();
    const bool tapEnds = !device.PC && !device.TV;
    int index = 0;
    // The pairs point at the members themselves, which is how the colour below can tell the new
    // game's button from the other. The index advances only for a button that is drawn, so no slot
    // stays empty.
    for (const auto& [file, caption] : {std::make_pair(&watchBest, s_Watch), std::make_pair(&watchNew, s_WatchNew)}) {
        if (file->empty()) continue;
        const engine::Rect r = WatchButtonRect(index++);
        Gui::SetColor(kWhite);
        // The button has no text of its own; the caption is laid over it to have its own colour
        // and font size.
        if (Gui::Button(r, "", &OurStyles::Button1x1(kModeFont))) ReplayHooks::Watch(*file, tapEnds);
        Gui::SetColor(file == &watchNew ? NewEntryColor(shownFor) : UIColor::Yellow);
        Gui::Label(r, caption, &OurStyles::LABELCJ(kWatchFont));
    }
    Gui::SetColor(kWhite);
}

void highscores::GuiModeButtons() {
    using engine::Gui;
    const engine::Rect anchor = BR1(ModeButtonLine);
    const float side = anchor.height;
    const engine::Rect mode = ModeButtonRect();
    Gui::SetColor(kWhite);
    if (Gui::Button(mode, "", &OurStyles::Button1x1(kModeFont))) {
        // On a day's table the first press only returns to the mode's table, and the next one
        // changes the mode.
        if (dailyDay >= 0) dailyDay = -1;  // first back to the mode's own table
        else SETTINGS::CycleViewModeAndOrGameMode();
    }
    Gui::SetColor(UIColor::Yellow);
    Gui::Label(mode, s_GameMode, &OurStyles::LABELCJ(kModeFont));
    Gui::SetColor(kWhite);
    if (!ProductConfiguration::IsRunningOnIOS()) return;
    // Loaded on first use and kept, since this runs on every GUI pass. Other platforms return
    // above and never load it.
    if (!_t2d_gamecenter) _t2d_gamecenter = engine::Resources::Load<engine::Texture>(s_t2d_gamecenter);
    const engine::Rect social{mode.x, anchor.y + side / 3.0f, side, side};
    if (Gui::Button(social, _t2d_gamecenter, &OurStyles::Button1x1(kSocialFont)))
        HighScoreSocial::AuthenticateAndShowLeaderboardUI(HighScoreLocal::PrefixToUse());
}

// A vertical strip along the left edge: laid out as a horizontal caption, then turned a quarter.
void highscores::GuiEraseStrip() const {
    using engine::Gui;
    // The same conditions under which Update counts the hold, so the strip is visible only where
    // holding it has an effect.
    if (EraseStatus.empty() || dailyDay >= 0 || !HaveAnyHighScoresBeenRecorded()) return;
    const engine::Rect p = MR::SR(0.0f, 0.0f, 1.0f, 1.0f);
    // As long as the panel is high and as thick as 0.08 of its width. For a panel of 1000 by 600
    // it starts at 40 - 300 = -260 and measures 600 by 80; turned about its centre at x 40, it
    // covers x from 0 to 80.
    const engine::Rect c{kEraseStripCentre * p.width - 0.5f * p.height, p.y + 0.5f * p.height, p.height,
                         kEraseStripWidth * p.width};
    Gui::RotateAroundPivot(-90.0f, c.center());
    if (EraseProgress > 0.0f) {
        const int depth = Gui::depth();
        // The bar gets a depth of its own to lie behind the caption, and the earlier depth is put
        // back before the caption is drawn.
        Gui::SetDepth(depth + kBehind);
        Gui::SetColor(kEraseBarColor);
        engine::Rect bar = c;
        bar.width = c.width * std::min(EraseProgress / EraseMaxTime, 1.0f);
        Gui::DrawTexture(bar, LAZY::t2d_white32x32());
        Gui::SetDepth(depth);
        // Swings between 0.4 and 1.0. As the green part of the colour it moves the caption between
        // orange and yellow.
        const float pulse = 0.7f + 0.3f * std::sin(kPulseRate * static_cast<float>(engine::Time::TimeSinceStart()));
        Gui::SetColor({1.0f, pulse, 0.0f, 1.0f});
    } else {
        Gui::SetColor(kEraseIdleColor);
    }
    Gui::Label(c, EraseStatus, &OurStyles::LABELCJ(kEraseFont));
    // Sets the identity and not the matrix found on entry, so this method counts on no other
    // transform being in force. Without the reset, everything drawn afterwards would be turned as
    // well.
    Gui::SetMatrix(glm::mat3(1.0f));
    Gui::SetColor(kWhite);
}
