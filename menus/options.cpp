/*
 * Draws the options buttons in every OnGui call and runs the action of a pressed one on the spot.
 * The level actions change a setting and stay here; the labels are read from SETTINGS in each
 * pass, so no refresh is needed. Where the next screen must lead back here, the action first
 * stores the way back: a delegate for the controls, a flag for the store.
 */
#include "menus/options.h"

#include "audio/AUDIO.h"
#include "audio/Music.h"
#include "presentation/AttractMode.h"
#include "settings/configure.h"
#include "input/controls.h"
#include "input/Escape.h"
#include "game/SceneHelper.h"
#include "menus/accessibility.h"
#include "menus/keybindings.h"
#include "menus/mainmenu.h"
#include "menus/storeios.h"
#include "presentation/MR.h"
#include "presentation/OurStyles.h"
#include "settings/ProductConfiguration.h"
#include "settings/SETTINGS.h"

#include "engine/core/Object.h"
#include "engine/gui/Gui.h"

namespace {

enum Row { TitleRow = 0, AudioRow = 1, ControlsRow = 2, CreditsRow = 3, StoreRow = 4, MoreRow = 5, GameModesRow = -2, PlayRow = -1 };

constexpr float kLevelGap = 0.25f;  // between the two level buttons, in row heights

}  // namespace

void options::Start() {
    GetObject()->AddComponent<Escape>();
    GetObject()->AddComponent<AttractMode>();
}

bool options::ShowsControls() {
    const configure& device = configure::Instance();
    return !device.TV && !device.PC;
}

void options::DoAudio() {
    SETTINGS::CycleSFXLevel();
    AUDIO::PlayAccept();  // heard at the new level
}

void options::DoMusic() {
    SETTINGS::CycleMusicLevel();
    Music::Play(Music::MenuTrack);  // back from OFF: the theme starts again
    AUDIO::PlayAccept();
}

void options::DoControls() {
    AUDIO::PlayAccept();
    // Stored before the load, so that the controls screen already has its way back when it starts.
    controls::SetReturnDelegate(mainmenu::ActivateOptions);
    SceneHelper::LoadScene(mainmenu::s_Controls);
}

void options::DoCredits() {
    AUDIO::PlayAccept();
    SceneHelper::LoadScene(mainmenu::s_Credits);
}

void options::DoStore() {
    AUDIO::PlayAccept();
    // storeios::LeaveThisScene reads this flag; left false, it would lead to the main menu.
    storeios::returnToOptions = true;
    SceneHelper::LoadScene(storeios::s_SceneName);
}

void options::DoGameModes() {
    AUDIO::PlayAccept();
    SceneHelper::LoadScene(mainmenu::s_Gameoptions());
}

void options::OnGui() {
    using engine::Gui;
    Gui::EnableFocus();  // the arrows or the d-pad walk the buttons, Return or A presses one
    Gui::Label(MR::mr8(TitleRow), "OPTIONS", &OurStyles::LABELCJ(TitleFontSize));
    // The sound and music levels share the row, each on its own half.
    const engine::Rect audio = MR::mr8(AudioRow);
    // Example: a row 200 wide and 40 high has a gap of 10, so each button is 95 wide and the
    // second starts 105 from the left edge.
    const float half = (audio.width - audio.height * kLevelGap) * 0.5f;
    const engine::Rect sound{audio.x, audio.y, half, audio.height};
    const engine::Rect music{audio.xMax() - half, audio.y, half, audio.height};
    if (Gui::Button(sound, s_AudioPrefix + SETTINGS::SFXLevel(), &OurStyles::Button4x1(LevelFontSize))) DoAudio();
    if (Gui::Button(music, s_MusicPrefix + SETTINGS::MusicLevel(), &OurStyles::Button4x1(LevelFontSize))) DoMusic();
    // The device test comes first, so elsewhere the button is not even drawn; its row stays empty
    // and the other rows keep their places.
    if (ShowsControls() && Gui::Button(MR::mr8(ControlsRow), "CONTROLS", &OurStyles::Button4x1(ButtonFontSize)))
        DoControls();
    if (Gui::Button(MR::mr8(CreditsRow), "CREDITS", &OurStyles::Button4x1_LRG())) DoCredits();
    if (ProductConfiguration::ShowStoreButton() && Gui::Button(MR::mr8(StoreRow), "STORE", &OurStyles::Button4x1_LRG()))
        DoStore();
    // Keys, pad and accessibility: one row to screens of their own.
    if (Gui::Button(MR::mr8(MoreRow), ShowsControls() ? "ACCESSIBILITY" : "KEYS & ACCESS", &OurStyles::Button4x1_MID())) {
        // The same test chooses the label above and the screen opened here, so the two must change
        // together.
        if (ShowsControls()) accessibility::Open();
        else keybindings::Open();
    }
    if (Gui::Button(MR::mr8(GameModesRow), "GAME MODES", &OurStyles::Button4x1_LRG())) DoGameModes();
    mainmenu::GuiProcessPlayButtonSingle(MR::mr8(PlayRow));
}
