/*
 * Runs the cursor-driven menu of television devices, both as the main menu and as the overlay over
 * a paused game. UseForPauseOverlay has to be set before the scene loads, because Start reads it
 * once to choose between the two. BuildScene lays out the widgets with a single sample entry,
 * which Start copies into a fixed set of panels. EnterMode then selects a list of texts and a
 * cursor position, and input acts on these values alone. ShowList copies them to the widgets at
 * the end of a frame's update. RegisterScenes must have run before the overlay can open.
 */
#include "menus/mainmenu_tv.h"

#include "replay/ReplayHooks.h"

#include "audio/AUDIO.h"
#include "audio/Music.h"
#include "audio/uisounds.h"
#include "game/CallAfterDelay.h"
#include "game/STATE.h"
#include "game/SceneHelper.h"
#include "highscores/HighScoreLandscape.h"
#include "highscores/HighScoreLocal.h"
#include "highscores/highscore_tv.h"
#include "input/MyInput.h"
#include "menus/PauseMenu.h"
#include "menus/keybindings.h"
#include "menus/mainmenu.h"
#include "menus/mainmenu_tv_ControlsExplanation.h"
#include "online/BuildDate.h"
#include "online/MOTDStrings.h"
#include "presentation/AttractMode.h"
#include "presentation/CTRLR.h"
#include "presentation/MR.h"
#include "presentation/MenuStage.h"
#include "presentation/OurStyles.h"
#include "presentation/SlidingMessage.h"
#include "presentation/TelevisionSkin.h"
#include "presentation/UIBuilder.h"
#include "presentation/UIEffects.h"
#include "settings/ProductConfiguration.h"
#include "settings/SETTINGS.h"
#include "varpod/VPM.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

TelevisionMenuMode& TelevisionMenuMode::Get() { return engine::Context::Current().Get<TelevisionMenuMode>(); }

// These two colours apply only after play has been chosen, while the menu waits to leave; until
// then the colours come from STATE.
const glm::vec4 mainmenu_tv::ChosenColor{0.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 mainmenu_tv::UnchosenColor{0.3f, 0.3f, 0.3f, 1.0f};

namespace {

using Mode = mainmenu_tv_mode;

const glm::vec4 kBuildStampColor{0.2f, 0.2f, 0.2f, 1.0f};

// The list's layout in canvas units (TelevisionSkin's 1920 x 1080), from the top of the screen.
constexpr float kTitleTop     = 70.0f;
constexpr float kTitleHeight  = 130.0f;
constexpr float kListTop      = 204.0f;  // six entries and the mode line above the message of the day
constexpr float kEntryWidth   = 600.0f;
constexpr float kEntryHeight  = 84.0f;
constexpr float kEntryPitch   = 94.0f;
// Just below the last possible entry, however many are shown: with six entries 204 + 6 * 94 + 10 =
// 778.
constexpr float kModeLineTop  = kListTop + mainmenu_tv::MaxEntries * kEntryPitch + 10.0f;
constexpr float kOffsetAnchor = 0.28f;  // of the width: left of the score box

// Vertical 0 is the top edge and offsets grow downwards. Passed as a pivot, TopAt(0.5f) means the
// middle of a widget's own top edge.
glm::vec2 TopAt(float anchorX) { return {anchorX, 0.0f}; }

// What EnterMode needs to know about a mode besides its entries.
struct Screen {
    Mode        mode;
    const char* title;
    int         cursorOnEntry;  // -1: the saved cursor
};

// Both questions start on entry 1, "NO!", so a second press of accept by reflex doesn't quit. The
// two home lists return to the saved cursor.
constexpr Screen kScreens[] = {
    {Mode::MAINMENU, "SKARVERS", -1}, {Mode::OPTIONS, "OPTIONS", 0}, {Mode::QUITAPP, "QUIT APP?", 1},
    {Mode::PAUSED, "PAUSED", -1},     {Mode::QUITGAME, "QUIT GAME?", 1},
};

// A mode without a row, such as MAXIMUM, gets the main menu's row. A new mode therefore needs its
// own row to have its own title.
const Screen& ScreenOf(Mode mode) {
    for (const Screen& screen : kScreens) {
        if (screen.mode == mode) return screen;
    }
    return kScreens[0];
}

// These modes are entered from another list, whose cursor is worth keeping. Opening OPTIONS from
// entry 2 saves 2, and going back puts the cursor on entry 2 again. MAINMENU and PAUSED are left
// out since they read the saved value.
bool SavesCursor(Mode mode) { return mode == Mode::OPTIONS || mode == Mode::QUITAPP || mode == Mode::QUITGAME; }

std::string AudioEntry() { return "AUDIO: " + SETTINGS::SFXLevel(); }
std::string MusicEntry() { return "MUSIC: " + SETTINGS::MusicLevel(); }

// The setting can be null; that counts as off, and the entry then reads "CTRL: REL".
bool DirectionalSteering() {
    const std::shared_ptr<Varpod> directional = VPM::Settings::EnableDPADDirectional();
    return directional && directional->bValue();
}

std::string ControlEntry() { return std::string("CTRL: ") + (DirectionalSteering() ? "DIR" : "REL"); }

}  // namespace

// ---- entry points ----

void mainmenu_tv::RegisterScenes() {
    engine::SceneManager::Register(s_SceneName, BuildScene);
    // The menu's rocks need a camera; over play, the play scene's own serves.
    engine::SceneManager::Register(s_CameraSceneName, [] {
        BuildMenuCameraAndLight();
    });
    engine::SceneManager::Register(mainmenu_tv_ControlsExplanation::s_SceneName, mainmenu_tv_ControlsExplanation::BuildScene);
    // These hooks tie the pause menu to the overlay: one opens it together with the controls
    // explanation, the other takes it down.
    PauseMenu::televisionPauseOpen = [] {
        ActivateForPauseOverlay();
        mainmenu_tv_ControlsExplanation::CoActivateDuringPauseMenu();
    };
    PauseMenu::televisionPauseClose = [] { Dismiss(); };
}

void mainmenu_tv::ActivateForMainmenu() {
    // Cleared before the load, so that a value left from an earlier pause doesn't turn the new
    // menu into an overlay.
    UseForPauseOverlay = false;
    SceneHelper::LoadTelevisionMenu();
}

void mainmenu_tv::ActivateForPauseOverlay() {
    // Set ahead of the load, since Start of the new scene reads it.
    UseForPauseOverlay = true;
    STATE::MasterSetRunning(false);
    // Stopping the clock makes the pause menu ask for the overlay too: one is enough.
    const bool loaded = engine::SceneManager::GetSceneByName(s_SceneName).IsValid() ||
                        engine::SceneManager::IsLoadPending(s_SceneName);
    // The pending check matters as much as the loaded one: a second request can come before the
    // first load has finished. A scene that isn't registered is skipped, leaving the game stopped
    // without an overlay from here.
    if (!loaded && engine::SceneManager::IsRegistered(s_SceneName)) SceneHelper::LoadScene(s_SceneName, true);
}

// Can be called with no overlay present: the unload is then skipped, and the flag is still cleared
// and the game set running.
void mainmenu_tv::Dismiss() {
    UseForPauseOverlay = false;
    if (engine::SceneManager::GetSceneByName(s_SceneName).IsValid()) SceneHelper::UnloadScene(s_SceneName);
    STATE::MasterSetRunning(true);
}

// ---- the scene ----

void mainmenu_tv::BuildScene() {
    using Skin = TelevisionSkin;
    using UI   = UIBuilder;
    engine::Object* canvas = UI::Canvas("Canvas", Skin::ShortSide);
    engine::Object* dimmer = UI::Node(canvas, "Dimmer");
    UI::Fill(dimmer);
    auto* dim          = dimmer->AddComponent<engine::ui::Image>();
    dim->raycastTarget = false;
    dim->SetColor(Skin::Dim);
    // Starts hidden; ShowList turns it on only over a paused game.
    dimmer->SetActive(false);

    engine::ui::Text* title = UI::Label(canvas, "Title", "", Skin::TitleSize);
    UI::Place(title->GetObject(), TopAt(0.5f), {0.0f, kTitleTop}, {1200.0f, kTitleHeight}, TopAt(0.5f));
    // Two markers without size. ShowList takes the horizontal anchor and offset of one or the
    // other for the whole list, so moving a marker here moves every entry.
    engine::Object* center = UI::Node(canvas, "AlignCenter");
    UI::Place(center, TopAt(0.5f), {0.0f, kListTop}, {0.0f, 0.0f}, TopAt(0.5f));
    engine::Object* offset = UI::Node(canvas, "AlignOffset");
    UI::Place(offset, TopAt(kOffsetAnchor), {0.0f, kListTop}, {0.0f, 0.0f}, TopAt(0.5f));
    // The sample entry. BuildList reads its place, size, colour and font for the copies and then
    // destroys it, so a change of the entries' look belongs here.
    engine::ui::Image* entry = UI::Frame(canvas, "Entry", UI::Skin::Menu);
    entry->raycastTarget     = false;
    entry->SetColor(Skin::Panel);
    UI::Place(entry->GetObject(), TopAt(0.5f), {0.0f, kListTop}, {kEntryWidth, kEntryHeight}, TopAt(0.5f));
    engine::ui::Text* label = UI::Label(entry->GetObject(), "Label", "", Skin::EntrySize);
    UI::Fill(label->GetObject());
    engine::ui::Text* mode = UI::Label(canvas, "GameMode", "", Skin::CaptionSize, engine::TextAnchor::MiddleCenter,
                                       UI::Description);
    UI::Place(mode->GetObject(), TopAt(0.5f), {0.0f, kModeLineTop}, {1200.0f, 60.0f}, TopAt(0.5f));
    // The pad's glyphs along the bottom, inside the safe area: up, down and accept.
    const float glyphSide = CTRLR::SIZE * Skin::ShortSide;
    // Negative because the glyphs hang on the bottom edge and down is positive: a margin of 0.05
    // on 1080 units lifts them by 54.
    const float glyphDrop = -Skin::SafeMargin * Skin::ShortSide;
    for (auto [x, glyph] : {std::pair{0.45f, int(CTRLR::UP)}, std::pair{0.5f, int(CTRLR::DOWN)}, std::pair{0.55f, int(CTRLR::A)}}) {
        engine::ui::Image* picture = UI::Picture(canvas, "Glyph", std::string(CTRLR::s_Folder) + CTRLR::s_Files[glyph]);
        UI::Place(picture->GetObject(), {x, 1.0f}, {0.0f, glyphDrop}, {glyphSide, glyphSide}, {0.5f, 1.0f});
    }
    UI::Activate(canvas);

    // The script sits on its own object and is given references to the widgets. They must be in
    // place before Start, which goes straight on to BuildList and ShowList.
    engine::Object* script = engine::CreateObject(s_SceneName);
    auto*           menu   = script->AddComponent<mainmenu_tv>();
    menu->UI_Sounds        = engine::Ref<uisounds>(script->AddComponent<uisounds>());
    menu->rtAlignCenter    = engine::Ref<engine::ui::RectTransform>(&engine::ui::RectTransform::Of(*center));
    menu->rtAlignOffset    = engine::Ref<engine::ui::RectTransform>(&engine::ui::RectTransform::Of(*offset));
    menu->theTitle         = engine::Ref<engine::ui::Text>(title);
    menu->theGameMode      = engine::Ref<engine::ui::Text>(mode);
    menu->theListExemplar  = engine::Ref<engine::ui::Text>(label);
    menu->theDimmer        = dimmer;
}

// Each entry is the exemplar's panel and label copied, one pitch further down.
void mainmenu_tv::BuildList() {
    engine::ui::Text* exemplar = theListExemplar.Get();
    if (!exemplar) return;  // the scene's exemplar label is not there (yet)
    // Both looks of the panel are fetched once; ShowList swaps between them as the cursor moves.
    panelPlain_           = UIBuilder::SkinSprite(UIBuilder::Skin::Menu, false);
    panelLit_             = UIBuilder::SkinSprite(UIBuilder::Skin::Menu, true);
    engine::Object* panel = exemplar->GetObject()->parent();
    const engine::ui::RectTransform& from  = engine::ui::RectTransform::Of(*panel);
    const engine::ui::Image*         image = panel->GetComponent<engine::ui::Image>();
    // Makes MaxEntries panels whatever the mode. Changing the list later only changes texts and
    // hides spare panels, so no objects are created or destroyed while the menu is in use.
    for (int i = 0; i < MaxEntries; ++i) {
        engine::ui::Image* copy = UIBuilder::Frame(panel->parent(), "Entry " + std::to_string(i), UIBuilder::Skin::Menu);
        copy->raycastTarget     = false;
        if (image) copy->SetColor(image->color());
        // Entry 0 lands exactly on the exemplar and entry 3 lies 3 * 94 = 282 units lower, at 486.
        UIBuilder::Place(copy->GetObject(), from.anchorMin, from.anchoredPosition + glm::vec2(0.0f, i * kEntryPitch),
                         from.sizeDelta, from.pivot);
        engine::ui::Text* label = UIBuilder::Label(copy->GetObject(), "Label", "", exemplar->fontSize,
                                                   exemplar->alignment, exemplar->color());
        UIBuilder::Fill(label->GetObject());
        theList.emplace_back(label);
    }
    // Only now, as the loop still reads the panel and its label. With the reference cleared as
    // well, a second call would return at the check above and not add another set.
    engine::Destroy(panel);
    theListExemplar = engine::Ref<engine::ui::Text>();
}

// Writes the whole state to the widgets, whether or not it changed, so the rest of the code only
// sets values and never touches a widget. Each reference is tested, and a widget that is gone is
// skipped.
void mainmenu_tv::ShowList() {
    if (engine::ui::Text* title = theTitle.Get()) title->SetText(title_);
    if (engine::Object* dimmer = theDimmer.Get()) dimmer->SetActive(pauseUse_);
    const engine::ui::RectTransform* align = (AlignedOffset() ? rtAlignOffset : rtAlignCenter).Get();
    const auto lineUp = [align](engine::ui::RectTransform& rt) {
        if (!align) return;
        // Only the horizontal part is taken over, so each entry keeps its own row. Both anchors
        // get the same value, which moves the widget without stretching it.
        rt.anchorMin.x = rt.anchorMax.x = align->anchorMin.x;
        rt.anchoredPosition.x           = align->anchoredPosition.x;
    };
    if (engine::ui::Text* line = theGameMode.Get()) {
        line->SetText(gameModeLine_);
        lineUp(engine::ui::RectTransform::Of(*line->GetObject()));
    }
    for (int i = 0; i < static_cast<int>(theList.size()); ++i) {
        engine::ui::Text* label = theList[static_cast<size_t>(i)].Get();
        if (!label) continue;
        const EntryLook look  = Look(i);
        engine::Object* panel = label->GetObject()->parent();
        // Hides the panels beyond the current list; four entries leave panels 0 to 3 visible.
        panel->SetActive(i < numEntries);
        label->SetText(look.text);
        label->SetColor(look.color);
        engine::ui::RectTransform& rt = engine::ui::RectTransform::Of(*panel);
        rt.localScale                 = glm::vec2(look.scale);
        lineUp(rt);
        if (engine::ui::Image* image = panel->GetComponent<engine::ui::Image>()) {
            image->SetSprite(look.selected ? panelLit_ : panelPlain_);
            image->SetColor(look.selected ? TelevisionSkin::PanelChosen : TelevisionSkin::Panel);
        }
    }
}

// ---- state ----

void mainmenu_tv::EnterMode(Mode next) {
    // Has to come first: the cursor still belongs to the list being left.
    if (SavesCursor(next)) saveCursor = cursor;
    mode   = next;
    title_ = ScreenOf(next).title;
    RefreshEntries();
    const int onEntry = ScreenOf(next).cursorOnEntry;
    // Uses the new numEntries, so the entries must be refreshed before this. A saved cursor of 3
    // on a list of three becomes 2. The inner max keeps the upper bound from falling below 0, for
    // which std::clamp is undefined.
    cursor            = std::clamp(onEntry < 0 ? saveCursor : onEntry, 0, std::max(numEntries - 1, 0));
}

// Rebuilds the texts of the current mode and leaves the cursor alone, so it also serves to show a
// setting that was just changed. The order of the entries is matched by position in ProcessAccept;
// change both together.
void mainmenu_tv::RefreshEntries() {
    std::vector<std::string> list;
    // The cursor is never negative, so -1 stands for an entry that the list doesn't have.
    AudioButtonIndex = ControlButtonIndex = -1;
    switch (mode) {
    case Mode::MAINMENU:
        list = {"PLAY!", ProductConfiguration::EnableSkarvers ? "MODES" : "MODE", "OPTIONS", "OTHER GAMES!", "QUIT"};
        // Pushes the entries after "PLAY!" down by one, which ProcessAccept takes back out.
        if (ReplayHooks::PlayDaily) list.insert(list.begin() + 1, "DAILY");
        break;
    case Mode::OPTIONS:
        AudioButtonIndex = 0;
        list             = {AudioEntry(), MusicEntry(), s_ControlsEntry, "BACK"};  // the music level as the desktop's options have it
        break;
    case Mode::PAUSED:
        AudioButtonIndex = 1;
        list             = {"RESUME", AudioEntry(), "QUIT"};
        // Added last, so that "QUIT" stays at 2 whether or not this entry is present.
        if (!SETTINGS::IsThirdPersonCameraMode()) {
            ControlButtonIndex = 3;
            list.push_back(ControlEntry());
        }
        break;
    case Mode::QUITAPP:
    case Mode::QUITGAME:
    case Mode::MAXIMUM: list = {"YES", "NO!"}; break;
    }
    numEntries = static_cast<int>(list.size());
    // Clears the texts past the end, so none is left from a longer list. numEntries counts the
    // full list while only MaxEntries texts and panels exist, so a list must not be longer than
    // that.
    for (int i = 0; i < MaxEntries; ++i) entries_[i] = i < numEntries ? list[i] : std::string();
}

// Works out how one entry is drawn without changing anything. An index outside the table gives an
// empty text.
mainmenu_tv::EntryLook mainmenu_tv::Look(int index) const {
    EntryLook look{index >= 0 && index < MaxEntries ? entries_[index] : std::string(), glm::vec3(1.0f),
                   STATE::Color_Deselected, index == cursor};
    // Once play is chosen the look is fixed: the chosen entry is enlarged and green, the others
    // are plain and dark grey.
    if (GoingToPlay) {
        look.scale = glm::vec3(look.selected ? ChosenScale : 1.0f);
        look.color = look.selected ? ChosenColor : UnchosenColor;
        return look;
    }
    look.scale = UIEffects::GUIScale(look.selected);
    if (look.selected) look.color = STATE::Color_Selected;
    return look;
}

// The same condition as in the callback that StartAsMainmenu gives to highscore_tv, so the list
// moves aside exactly when the callback returns true. Keep the two in step.
bool mainmenu_tv::AlignedOffset() const { return mode == Mode::MAINMENU && HighScoreLocal::GetScore(0) > 0; }

void mainmenu_tv::MoveCursor(int delta) {
    dwellTimer     = 0.0f;
    const int next = cursor + delta;
    uisounds* sounds = UI_Sounds.Get();
    // The cursor stops at both ends and doesn't wrap round: on entry 4 of five, a step down gives
    // 5, which plays the end sound and moves nothing.
    if (next < 0 || next >= numEntries) {
        if (sounds) sounds->PlayEndCursor();
        return;
    }
    cursor = next;
    if (sounds) sounds->PlayMoveCursor();
}

void mainmenu_tv::Resume() {
    STATE::MasterSetRunning(true);
    Dismiss();
}

// Over a paused game the way back from a question is the pause list: the main list there would
// start a new game over the paused one, or change its mode.
mainmenu_tv_mode mainmenu_tv::HomeMode() const { return pauseUse_ ? Mode::PAUSED : Mode::MAINMENU; }

void mainmenu_tv::ProcessAccept() {
    dwellTimer = 0.0f;
    switch (mode) {
    case Mode::MAINMENU:
        if (ReplayHooks::PlayDaily && cursor == 1) {
            // From here Update takes no more input and no idle return, so the choice can't be
            // altered during the delay.
            GoingToPlay = true;
            // The hook is tested again because the call comes PlayDelay seconds later. The
            // function captures nothing, so it doesn't rely on this menu still being there.
            CallAfterDelay::Create(PlayDelay, [] { if (ReplayHooks::PlayDaily) ReplayHooks::PlayDaily(); });
            break;
        }
        // Maps the cursor to the list without "DAILY": with the hook set, "OPTIONS" is entry 3 and
        // becomes 2 again. Without it the cursor is used as it is.
        switch (ReplayHooks::PlayDaily && cursor > 1 ? cursor - 1 : cursor) {
        case 0:
            GoingToPlay = true;
            CallAfterDelay::Create(PlayDelay, [] { SceneHelper::LoadScene(mainmenu::s_Initgame); });
            break;
        case 1:
            if (ProductConfiguration::EnableSkarvers) SceneHelper::LoadScene(mainmenu::s_Gameoptions());
            else SETTINGS::CycleViewModeAndOrGameMode();
            break;
        case 2: EnterMode(Mode::OPTIONS); break;
        case 3: mainmenu::LaunchOurWebsite(*this); break;
        case 4: EnterMode(Mode::QUITAPP); break;
        default: break;
        }
        break;
    case Mode::OPTIONS:
        if (cursor == AudioButtonIndex) {
            SETTINGS::CycleSFXLevel();
            // The level is part of the entry's text, so the text must be built again or the old
            // level would stay on screen.
            RefreshEntries();
        } else if (cursor == MusicButtonIndex) {
            SETTINGS::CycleMusicLevel();
            Music::Play(Music::MenuTrack);  // back from OFF: the theme starts again
            RefreshEntries();
        } else if (entries_[cursor] == s_ControlsEntry) {
            keybindings::Open();
        } else {
            // What remains in this list is "BACK".
            EnterMode(Mode::MAINMENU);
        }
        break;
    case Mode::QUITAPP:
        if (cursor == 0) engine::Platform::Get().Quit();
        else EnterMode(HomeMode());
        break;
    case Mode::PAUSED:
        if (cursor == 0) Resume();
        else if (cursor == AudioButtonIndex) {
            SETTINGS::CycleSFXLevel();
            RefreshEntries();
        } else if (cursor == 2) {
            EnterMode(Mode::QUITGAME);
        } else if (cursor == ControlButtonIndex) {
            // Where the setting is missing nothing is switched, and the entry keeps its text.
            if (const std::shared_ptr<Varpod> directional = VPM::Settings::EnableDPADDirectional())
                directional->SetbValue(!directional->bValue());
            RefreshEntries();
        }
        break;
    case Mode::QUITGAME:
        if (cursor == 0) {
            // Dismiss goes first: the overlay's flag is cleared and the game set running again
            // before the game is ended.
            Dismiss();
            STATE::GameOver();
        } else {
            // "NO!" goes straight back to the game and not to the pause list, unlike the app's
            // question, which returns to HomeMode.
            Resume();
        }
        break;
    case Mode::MAXIMUM: break;
    }
}

// Options and the app's question lead back to the home list. From the other modes, the pause list
// and the game's question included, back asks whether to quit the app.
void mainmenu_tv::ProcessBack() {
    dwellTimer = 0.0f;
    if (mode == Mode::OPTIONS || mode == Mode::QUITAPP) EnterMode(HomeMode());
    else EnterMode(Mode::QUITAPP);
}

// ---- the scene ----

void mainmenu_tv::Start() {
    // Before ShowList, which writes to the panels made here.
    BuildList();
    // A game that ended from the overlay opens the main menu through the scene's name alone.
    pauseUse_ = UseForPauseOverlay && STATE::IsInActualGame;
    // The overlay takes only the list. What StartAsMainmenu does, such as purging the sound and
    // resetting the time scale, would disturb the paused game underneath.
    if (pauseUse_) EnterMode(Mode::PAUSED);
    else StartAsMainmenu();
    ShowList();
}

void mainmenu_tv::StartAsMainmenu() {
    // EnterMode at the end reads this, so a fresh main menu opens on "PLAY!".
    saveCursor = 0;
    engine::Prefs::Save();
    SlidingMessage::Reset();
    motd = GetObject()->AddComponent<MOTDStrings>();
    HighScoreLandscape::Create();
    engine::Time::SetTimeScale(1.0f);
    AUDIO::Purge();
    Music::Play(Music::MenuTrack);  // as on the pointer menu; the overlay over play keeps the game's loop
    GetObject()->AddComponent<AttractMode>();
    // The callback holds a Ref and not a bare this, and asks it on each call, so it returns false
    // once the menu is gone.
    const engine::Ref<mainmenu_tv> self(this);
    highscore_tv::Create([self] {
        const mainmenu_tv* menu = self.Get();
        return menu && menu->mode == Mode::MAINMENU && HighScoreLocal::GetScore(0) > 0;
    });
    EnterMode(Mode::MAINMENU);
}

void mainmenu_tv::Update() {
    sceneTime_ += engine::Time::DeltaTime();
    // While the menu waits to leave, only the clock and the drawing go on.
    if (!GoingToPlay) {
        dwellTimer += engine::Time::DeltaTime();
        if (mainmenu::PrimaryPointer()) dwellTimer = 0.0f;
        if (dwellTimer >= IdleReturnSeconds) {
            dwellTimer = 0.0f;
            mainmenu::IdleReturn();
            // Skips the rest of the frame, so no input is handled after the idle return was asked
            // for.
            return;
        }
        UpdateGameModeLine();
        HandleInput();
    }
    // Last, so that a cursor move or a new list shows in the same frame as the press behind it.
    ShowList();
}

void mainmenu_tv::UpdateGameModeLine() {
    // Lists other than the main one have no mode line. It is read before the button below can
    // change the mode, so a change made there shows one frame later.
    const std::string line = mode == Mode::MAINMENU ? ProductConfiguration::GetCurrentPlayModeShortDescription() : "";
    if (line != gameModeLine_) gameModeLine_ = line;
    // Changing the mode mid-game would file the game's score under the other mode's table.
    if (!pauseUse_ && MyInput::Instance().Button3Down()) {
        if (uisounds* sounds = UI_Sounds.Get()) sounds->PlayMoveCursor();
        SETTINGS::CycleViewModeAndOrGameMode();
    }
}

void mainmenu_tv::HandleInput() {
    const MyInput& in     = MyInput::Instance();
    const auto     accept = [this] {
        if (uisounds* sounds = UI_Sounds.Get()) sounds->PlayAccept();
    };
    // Accept, back and the cursor are tested one after another, so a frame with both accept and a
    // cursor press first changes the list and then moves in the new one.
    if (in.AcceptButtonDown()) {
        ProcessAccept();
        accept();
    }
    // Over a paused game Start is the pause toggle: the game resumes and the overlay closes, so it
    // must not flash "QUIT APP?" on its way out.
    if (in.EscapeButtonDown() && !(pauseUse_ && in.ButtonStart())) {
        ProcessBack();
        accept();
    }
    const bool down = in.CursorDown();
    // Down wins when both directions arrive in one frame.
    if (down || in.CursorUp()) MoveCursor(down ? 1 : -1);
}

void mainmenu_tv::OnGui() {
    // Ends above the glyph row.
    if (motd) motd->GuiManual(engine::Time::TimeSinceStart(), MR::SR(0.0f, 0.78f, 1.0f, 0.11f));
    // The build stamp shows only behind the question whether to quit the app, in the lower left
    // corner inside the safe margin.
    if (mode == Mode::QUITAPP) {
        engine::Gui::SetColor(kBuildStampColor);
        const float margin = TelevisionSkin::SafeMargin;
        engine::Gui::Label(MR::FR(margin, 1.0f - margin - 0.05f, 0.25f, 0.05f), BuildDate::s_BuildDate,
                           &OurStyles::LABELLJ(BuildDate::FontSize));
        engine::Gui::SetColor(glm::vec4(1.0f));
    }
    if (!pauseUse_) GuiArcadeSummary();
}

// The main menu's corner, moved inside the title-safe area. Not over the pause overlay: there the
// head-up display shows the score, and a press on the corner would change the mode mid-game.
void mainmenu_tv::GuiArcadeSummary() const {
    // Only the size is kept from the pointer menu; both coordinates are replaced.
    engine::Rect r = mainmenu::ArcadeSummaryRect();
    // Puts the right edge on the margin: with a screen 1920 wide, a margin of 0.05 and a box of
    // 240, x is 1824 - 240 = 1584.
    r.x            = (1.0f - TelevisionSkin::SafeMargin) * MR::ScreenWidth() - r.width;
    r.y            = TelevisionSkin::SafeMargin * MR::ScreenHeight();
    // Passes this menu's own clock, so the change between scores and salvage counts from the
    // moment this scene began to update.
    mainmenu::GuiArcadeSummary(r, sceneTime_);
}

