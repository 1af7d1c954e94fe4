/*
 * Draws the main menu afresh in each GUI pass, reads its keys and presses, and turns them into
 * scene loads, links and mode changes. OnGui runs the Gui helpers, where drawing a button and
 * testing its press are one call, while Update keeps the idle clock and polls the keys. The static
 * functions need no menu object, so the television menu calls some of them too. The hold timer,
 * links, store notice and social pictures live in MainMenuState, reached through the current
 * context, while the clocks and the logo belong to the component. Gui's colour is shared by all
 * drawing, so a helper that changes it puts white back before it returns.
 */
#include "menus/mainmenu.h"

#include "audio/AUDIO.h"
#include "audio/Music.h"
#include "presentation/AttractMode.h"
#include "game/STATE.h"
#include "game/Salvage.h"
#include "highscores/HighScoreLocal.h"
#include "input/MicroTouch.h"
#include "input/MyInput.h"
#include "settings/configure.h"
#include "presentation/LAZY.h"
#include "game/SceneHelper.h"
#include "menus/mainmenu_tv.h"
#include "online/ButtonOpenURL.h"
#include "presentation/FormatN0.h"
#include "presentation/MR.h"
#include "presentation/OurStyles.h"
#include "presentation/SlidingMessage.h"
#include "presentation/UIEffects.h"
#include "replay/DailyChallenge.h"
#include "replay/DailyTable.h"
#include "replay/KeptGames.h"
#include "replay/ReplayHooks.h"
#include "settings/ProductConfiguration.h"
#include "settings/SETTINGS.h"
#include "varpod/VPM.h"

#include "engine/core/Object.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

// The Field members of mainmenu resolve to this slot, so a value set through the static names
// belongs to the current context and not to one menu object.
MainMenuState& MainMenuState::Get() { return engine::Context::Current().Get<MainMenuState>(); }


namespace {

using engine::Gui;
using engine::KeyCode;
using engine::Rect;

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};
// A link whose address is unset is drawn this dim and takes no press: a button that leads nowhere
// should not look like one.
constexpr glm::vec4 kUnsetLink{0.35f, 0.35f, 0.35f, 0.45f};
// Drawn over the button's opaque face, so see-through enough to leave its words readable.
constexpr glm::vec4 kHoldBar{0.3f, 0.8f, 0.8f, 0.45f};
constexpr glm::vec4 kHoldBarFull{0.0f, 1.0f, 1.0f, 0.55f};
constexpr glm::vec4 kHoldHint{0.9f, 0.9f, 0.4f, 1.0f};
constexpr glm::vec4 kSummary{0.9f, 0.9f, 0.9f, 1.0f};

constexpr int   kTitleSize       = 40;
constexpr int   kPlaySize        = 28;
constexpr int   kModeSize        = 12;
constexpr int   kHoldHintSize    = 8;
constexpr int   kOtherGamesSize  = 12;
constexpr int   kOtherGamesSmallest = 6;
// Left share of the logo that the words keep clear of; they get the remaining 0.86 of its width.
constexpr float kOtherGamesArc   = 0.14f;  // of the logo's width
constexpr int   kSummarySize     = 16;
constexpr int   kStoreNoticeSize = 10;
// The mode description gets the other 0.4 of the button, less a third of the button's height.
constexpr float kPlayTextShare   = 0.6f;   // of the play button, left of the mode description
constexpr float kHoldHintDrop    = 0.32f;  // of the play button's height
constexpr float kSummaryOfAxis   = 0.16f;
// With salvage enabled the corner changes its text after this many seconds, so a full round of
// both texts takes 6.
constexpr float kSalvagePhaseSeconds = 3.0f;

// Handed to Gui::Button by address, so it is a static built on first use. Buttons drawn with it
// take presses over a picture or text that is drawn separately.
const engine::GuiStyle& EmptyStyle() {
    static const engine::GuiStyle style;
    return style;
}

// Runs in each GUI pass, but touches the resources only while the slot is null. A load that yields
// null leaves the slot null, so the next pass tries again.
std::shared_ptr<engine::Texture> LoadOnce(std::shared_ptr<engine::Texture>& slot, const char* path) {
    if (!slot) slot = engine::Resources::Load<engine::Texture>(path);
    return slot;
}

void OpenIfSet(const std::string& url) {
    if (!url.empty()) engine::Platform::Get().OpenURL(url);
}

// An icon button to `url`, or the icon dimmed and inert while the address is unset.
void LinkButton(const engine::Rect& r, const std::shared_ptr<engine::Texture>& icon, const std::string& url) {
    if (url.empty()) {
        Gui::SetColor(kUnsetLink);
        Gui::DrawTexture(r, icon);
        Gui::SetColor(kWhite);
    } else if (Gui::Button(r, icon, &EmptyStyle())) {
        OpenIfSet(url);
    }
}

// A coroutine: the part after the wait runs WebsiteDelay seconds later, and the address is read
// only then. The counter pointer may be null, in which case the page opens without being counted.
engine::Routine LaunchOurWebsiteRoutine() {
    SlidingMessage::Reset();
    co_await engine::WaitSeconds(mainmenu::WebsiteDelay);
    // Without a configured address nothing opens, and no visit is counted.
    const std::string url = ButtonOpenURL::GetPlatformURL();
    if (url.empty()) co_return;
    engine::Platform::Get().OpenURL(url);
    if (auto visits = VPM::Counters::TimesToMarket()) visits->SetiValue(visits->iValue() + 1);
}

}  // namespace

// ---- entry points ----

std::string mainmenu::s_Gameoptions() { return ProductConfiguration::EnableSkarvers ? SceneNames::Gameoptions2 : SceneNames::Gameoptions; }

// Loads through SceneHelper and not by scene name, since which menu a device gets is decided
// there.
void mainmenu::ActivateMainMenu() {
    SceneHelper::LoadMainMenu();
}

// Plays no accept sound, unlike ProceedToPlay and the Do functions below; the callers in this menu
// play it first.
void mainmenu::ActivateOptions() { SceneHelper::LoadScene(s_Options_PRIVATE); }

void mainmenu::ProceedToPlay() {
    AUDIO::PlayAccept();
    SceneHelper::LoadScene(s_Initgame);
}

void mainmenu::DoGameOptions() {
    AUDIO::PlayAccept();
    SceneHelper::LoadScene(s_Gameoptions());
}

void mainmenu::DoHighscores() {
    AUDIO::PlayAccept();
    SceneHelper::LoadScene(s_Highscores);
}

void mainmenu::DoStatistics() {
    // The statistics screen returns to the main menu unless told otherwise.
    AUDIO::PlayAccept();
    SceneHelper::LoadScene(s_Statistics);
}

void mainmenu::LaunchOurWebsite(engine::Component& host) { host.StartRoutine(LaunchOurWebsiteRoutine()); }

// ---- the primary pointer ----

std::optional<glm::vec2> mainmenu::PrimaryPointer() {
    // A pressed mouse button wins over touches, which are looked at only when it is up.
    if (engine::Input::GetMouseButton(0)) return MicroTouch::GuiPoint(engine::Input::mousePosition());
    if (engine::Input::touchCount() == 0) return std::nullopt;
    const engine::Touch first = engine::Input::GetTouch(0);
    // A touch is still listed in the frame it ends. Counting it as no pointer lets the play button
    // see the release in that same frame.
    if (first.phase == engine::TouchPhase::Ended || first.phase == engine::TouchPhase::Canceled) return std::nullopt;
    return MicroTouch::GuiPoint(first.position);
}

// True only in the frame a press begins, where PrimaryPointer has a value for as long as the press
// lasts.
bool mainmenu::PrimaryPointerWentDown() {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    return engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

// ---- texts ----

std::string mainmenu::WithThousandsSeparators(int n) { return FormatN0(n); }

// Each score above 0 adds its own line. A best of 900 with no last score gives "Best: 900" and a
// line break, without a "Last" line.
std::string mainmenu::ArcadeSummaryText() {
    std::string text;
    const int best = HighScoreLocal::GetScore(0);
    if (best > 0) text += "Best: " + WithThousandsSeparators(best) + "\n";
    if (STATE::score > 0) text += "Last: " + WithThousandsSeparators(STATE::score) + "\n";
    return text;
}

// ---- the screen ----

void mainmenu::Start() {
    motd = GetObject()->AddComponent<MOTDStrings>();
    // A game left while paused or slowed may have changed the time scale, so the menu sets normal
    // speed itself.
    engine::Time::SetTimeScale(1.0f);
    AUDIO::Purge();
    Music::Play(Music::MenuTrack);
    GetObject()->AddComponent<AttractMode>();
}

void mainmenu::Update() {
    sceneTime_ += engine::Time::DeltaTime();
    dwellTimer += engine::Time::DeltaTime();
    // Only the pointer restarts the idle count here. A press held down restarts it in each frame,
    // so a long hold can't run into the idle return.
    if (PrimaryPointer()) dwellTimer = 0.0f;
    else if (dwellTimer >= IdleReturnSeconds) {
        // Cleared before leaving, so that a menu still present afterwards counts a full
        // IdleReturnSeconds again and doesn't ask for the idle return in the next frame too.
        dwellTimer = 0.0f;
        IdleReturn();
    }
    HandleKeys();
}

// An empty name means no game of the mode is kept, and then the intro scene is loaded.
void mainmenu::IdleReturn() {
    const std::string best = replay::BestGameOfMode();
    if (!best.empty()) ReplayHooks::Watch(best, true);
    else SceneHelper::LoadScene(s_FirstGameScene);
}

// The tests are independent of one another, so two keys that go down in the same frame both act.
void mainmenu::HandleKeys() {
    if (engine::Input::GetKeyDown(KeyCode::Return)) ProceedToPlay();
    if (engine::Input::GetKeyDown(KeyCode::Escape)) {
        AUDIO::PlayAccept();
        engine::Platform::Get().Quit();
    }
    if (configure::Instance().TV && MyInput::Instance().Button3Down()) SETTINGS::CycleViewModeAndOrGameMode();
    if (engine::Input::GetKeyDown(KeyCode::H)) DoHighscores();
    // The daily hook may be unset; the D key then does nothing, just as GuiDailyButton draws
    // nothing.
    if (engine::Input::GetKeyDown(KeyCode::D) && ReplayHooks::PlayDaily) ReplayHooks::PlayDaily();
    if (engine::Input::GetKeyDown(KeyCode::S)) DoStatistics();
    if (engine::Input::GetKeyDown(KeyCode::O)) {
        AUDIO::PlayAccept();
        ActivateOptions();
    }
    if (engine::Input::GetKeyDown(KeyCode::M)) DoGameOptions();
}

// Called for each GUI pass, so what the helpers do here must bear repeating. Row 7 is shared: the
// social links take its two ends and the daily button its middle.
void mainmenu::OnGui() {
    GuiOtherGames();
    Gui::Label({0.0f, MR::Y() + 0.12f * MR::ScreenHeight(), MR::ScreenWidth(), 0.1f * MR::ScreenHeight()}, "Skarvers",
               &OurStyles::LABELCJ(kTitleSize));
    GuiStoreNotice();
    GuiProcessPlayButtonSingle(MR::mr8(2));
    if (!ProductConfiguration::EnableMovieTakingMode) {
        Rect row = MR::mr8(3);
        row.x     = 0.1f * MR::ScreenWidth();
        row.width = 0.8f * MR::ScreenWidth();
        if (motd) motd->GuiManual(engine::Time::TimeSinceStart(), row);
    }
    GuiMenuButtons();
    GuiShowSocialLinks(MR::mr8(7));
    GuiDailyButton(MR::mr8(7));
    if (SETTINGS::IsZunnGameModeArcade()) GuiArcadeMode();
}

// Today's daily challenge, between the social links; with the day's best once there is one.
void mainmenu::GuiDailyButton(Rect r) {
    if (!ReplayHooks::PlayDaily) return;
    // Centres the button in the row: it starts at 27 % and is 46 % wide, so it ends at 73 % and
    // leaves 27 % on the right as well. r is a copy, so the caller's row is unchanged.
    r.x += 0.27f * r.width;
    r.width *= 0.46f;
    const int best = replay::DailyTable::Best(replay::TodayUtc());
    const std::string text = best > 0 ? "DAILY  " + std::to_string(best) : "DAILY";
    if (Gui::Button(r, text, &OurStyles::Button4x1_MID())) {
        AUDIO::PlayAccept();
        ReplayHooks::PlayDaily();
    }
}

std::string mainmenu::StoreNoticeText(engine::PrefsNotice notice) {
    auto Upper = [](std::string text) {
        // The cast to unsigned char matters: std::toupper is undefined for negative values, which
        // a plain char can hold for non-ASCII bytes.
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    // Without a default label a compiler can warn when PrefsNotice gains a value that has no text
    // here. A value without a text falls through to the empty string, which GuiStoreNotice takes
    // as nothing to show.
    switch (notice) {
        case engine::PrefsNotice::Salvaged:     return "SAVED DATA WAS DAMAGED: EVERYTHING READABLE WAS RECOVERED";
        case engine::PrefsNotice::NewerVersion: return "SAVED BY A NEWER VERSION: PROGRESS IS NOT SAVED IN THIS ONE";
        case engine::PrefsNotice::NotSaved:     return "SAVED DATA CANNOT BE WRITTEN: PROGRESS IS KEPT UNTIL IT CAN BE";
        case engine::PrefsNotice::Refused:      return "NOTHING WILL BE SAVED: " + Upper(engine::Prefs::NoticeDetail()) + ", NOT A FILE";
        case engine::PrefsNotice::None:         break;
    }
    return "";
}

void mainmenu::GuiStoreNotice() {
    const std::string text = StoreNoticeText(s_StoreNotice);
    if (text.empty()) return;
    Gui::SetColor(kHoldHint);
    Gui::Label({0.0f, MR::Y() + 0.22f * MR::ScreenHeight(), MR::ScreenWidth(), 0.04f * MR::ScreenHeight()}, text,
               &OurStyles::LABELCJ(kStoreNoticeSize));
    Gui::SetColor(kWhite);
}

void mainmenu::GuiOtherGames() {
    const auto logo = LoadOnce(_t2d_vrimlogo, s_VrimLogo);
    const float width = 0.35f * MR::W();
    // Keeps the picture's proportions: a 200 x 50 logo drawn 140 wide becomes 35 high. A missing
    // logo or one of width 0 gives height 0, which avoids a null access and a division by zero.
    const float height = logo && logo->width > 0 ? width * static_cast<float>(logo->height) / static_cast<float>(logo->width) : 0.0f;
    const Rect r{0.0f, MR::Y(), width, height};
    const bool set = !ButtonOpenURL::GetPlatformURL().empty();
    Gui::SetColor(set ? kWhite : kUnsetLink);
    Gui::DrawTexture(r, logo);
    // The product is taken per component, so the words over an unset link are drawn at 0.35 * 0.5
    // = 0.175 grey with the alpha still 0.45.
    Gui::SetColor(set ? kGrey : kUnsetLink * kGrey);
    // Clear of the logo's arc on the left.
    const Rect words{r.x + kOtherGamesArc * r.width, r.y, (1.0f - kOtherGamesArc) * r.width, r.height};
    // At its size where it fits the frame, else the largest smaller one that does.
    const char* const text = "CHECK OUT MY\nOTHER GAMES!";
    int size = kOtherGamesSize;
    // Measures sizes 12 down to 7 and stops at the first whose width and height both fit. If none
    // does, the loop ends at 6, which is used without being measured.
    for (; size > kOtherGamesSmallest; --size) {
        const glm::vec2 needed = Gui::CalcSize(text, OurStyles::BUTTONFINE(size));
        if (needed.x <= words.width && needed.y <= words.height) break;
    }
    Gui::Label(words, text, &OurStyles::BUTTONFINE(size));
    Gui::SetColor(kWhite);
    // The button lies invisibly over logo and words. With no address it isn't even called, so the
    // corner takes no press.
    if (set && Gui::Button(r, "", &EmptyStyle())) LaunchOurWebsite();
}

void mainmenu::GuiMenuButtons() {
    if (Gui::Button(MR::mr8(4), "GAME MODES", &OurStyles::Button4x1_MID())) DoGameOptions();
    if (Gui::Button(MR::mr8(5), "HIGH SCORES", &OurStyles::Button4x1_MID())) DoHighscores();
    if (Gui::Button(MR::mr8(6), "OPTIONS", &OurStyles::Button4x1_MID())) {
        AUDIO::PlayAccept();
        ActivateOptions();
    }
}

void mainmenu::GuiShowSocialLinks(const Rect& r) {
    // Squares with the row's height as their side, one flush with each end of the row.
    const Rect left{r.x, r.y, r.height, r.height};
    const Rect right{r.xMax() - r.height, r.y, r.height, r.height};
    LinkButton(left, LoadOnce(_t2d_facebook, s_Facebook), s_FacebookURL);
    LinkButton(right, LoadOnce(_t2d_twitter, s_Twitter), s_TwitterURL);
}

Rect mainmenu::ArcadeSummaryRect() {
    // Sized by the smaller screen axis. With an axis of 1000 the box is 160 high, and 320 wide
    // where MR::LS() holds or 480 where it doesn't.
    const float height = kSummaryOfAxis * MR::MINAXIS();
    const float width = height * (MR::LS() ? 2.0f : 3.0f);
    // Taking the width off 0.98 of the screen puts the right edge, not the left one, 2 % in.
    return {0.98f * MR::ScreenWidth() - width, 0.02f * MR::ScreenHeight(), width, height};
}

void mainmenu::GuiArcadeMode() const { GuiArcadeSummary(ArcadeSummaryRect(), sceneTime_); }

void mainmenu::GuiArcadeSummary(const Rect& r, float sceneTime) {
    Gui::SetColor(kSummary);
    int phase = 0;
    // At 4.2 s the quotient 1.4 floors to 1 and shows the salvage; at 7 s it floors to 2, which is
    // phase 0 and shows the scores. With salvage off the phase stays 0.
    if (ProductConfiguration::EnableSalvage) phase = static_cast<int>(std::floor(sceneTime / kSalvagePhaseSeconds)) % 2;
    const std::string text = phase == 1 ? "Usable Salvage:\n" + Salvage::RockDustFormattedForDisplay() + " tons \n"
                                        : ArcadeSummaryText();
    Gui::Label(r, text, &OurStyles::LABELURX(kSummarySize));
    // Covers the whole rectangle even when the text is empty, so the corner cycles the mode before
    // a first score exists.
    if (Gui::Button(r, "", &EmptyStyle())) SETTINGS::CycleViewModeAndOrGameMode();
    Gui::SetColor(kWhite);
}

// ---- the play button ----

void mainmenu::GuiProcessPlayButtonSingle(const Rect& r) {
    const std::optional<glm::vec2> pointer = PrimaryPointer();
    // Looks only at where the pointer is now, so a press that began elsewhere and slides onto the
    // button starts the timer too.
    const bool held = pointer && r.Contains(*pointer);
    if (held) {
        PlayButtonHeldTimer += engine::Time::DeltaTime();
    } else if (PlayButtonHeldTimer > 0.0f) {
        // The press ends on release or on leaving the button, whichever comes first.
        const float heldFor = PlayButtonHeldTimer;
        // Cleared before the scene change, because the timer is shared by the screens that show
        // this button: a value left over would look like a release there and act a second time. A
        // press of 0.4 s plays, one of 1.2 s opens the game modes.
        PlayButtonHeldTimer = 0.0f;
        if (heldFor >= PlayButtonHeldRequired) DoGameOptions();
        else ProceedToPlay();
    }
    GuiPlayButtonFace(r);
    if (PlayButtonHeldTimer > 0.0f) {
        const bool full = PlayButtonHeldTimer > PlayButtonHeldRequired;
        // Capped at 1, so the bar never grows past the button. After 0.4 s of the required 1.0 s
        // it covers 40 % of the width, in the middle third of the height.
        const float fill = std::min<float>(PlayButtonHeldTimer, PlayButtonHeldRequired) / PlayButtonHeldRequired;
        Gui::SetColor(full ? kHoldBarFull : kHoldBar);
        Gui::DrawTexture({r.x, r.y + r.height / 3.0f, fill * r.width, r.height / 3.0f}, LAZY::t2d_white32x32());
        Gui::SetColor(kWhite);
    }
}

// Only draws. The face is made of labels, and the press is worked out by
// GuiProcessPlayButtonSingle from the pointer and the same rectangle.
void mainmenu::GuiPlayButtonFace(const Rect& r) {
    Gui::Label(r, "", &OurStyles::Button4x1_LRGR());
    const Rect playArea{r.x, r.y, kPlayTextShare * r.width, r.height};
    UIEffects::Wiggle(playArea);
    // The face's parts sit around one another by hand, so they keep the plain text size.
    Gui::Label(playArea, "PLAY", &OurStyles::LABELCJ(OurStyles::Unscaled(kPlaySize)));
    // Back to the identity matrix, so the mode text and the hint are drawn without a transform and
    // only "PLAY" moves.
    Gui::SetMatrix(glm::mat3(1.0f));
    // On a 300 x 60 button the play area is 180 wide; the mode text starts there and gets 120 - 20
    // = 100, leaving a third of the height free at the right end.
    const Rect modeArea{playArea.xMax(), r.y, (1.0f - kPlayTextShare) * r.width - r.height / 3.0f, r.height};
    Gui::Label(modeArea, ProductConfiguration::GetCurrentPlayModeShortDescription(),
               &OurStyles::LABELCJ(OurStyles::Unscaled(kModeSize)));
    Gui::SetColor(kHoldHint);
    Gui::Label(r.Moved(0.0f, kHoldHintDrop * r.height), "(HOLD TO CHANGE MODE)",
               &OurStyles::LABELCJ(OurStyles::Unscaled(kHoldHintSize)));
    Gui::SetColor(kWhite);
}
