/*
 * Stops and restarts play through STATE's running flag and draws the pause menu while it is
 * stopped. Focus changes, quit requests and an unplugged pad all pause through PauseLostFocus.
 * DetectOnsetOfPause compares the flag with the previous frame to open or close the television
 * overlay, and OnGui draws nothing on television. The menu's buttons share the quitting flag: a
 * first press on quit sets it, and using another active button clears it.
 */
#include "menus/PauseMenu.h"
#include "engine/context/Context.h"

#include "audio/AUDIO.h"
#include "game/STATE.h"
#include "input/ControlTypeDescriptionOverlay.h"
#include "input/MovementControlOptions.h"
#include "input/MyInput.h"
#include "settings/configure.h"
#include "input/uibuttonsUpperAreaSensor.h"
#include "presentation/LAZY.h"
#include "presentation/MR.h"
#include "presentation/MyGUIDepths.h"
#include "presentation/OurStyles.h"
#include "presentation/UIEffects.h"
#include "settings/SETTINGS.h"

#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"

#include <glm/mat3x3.hpp>

#include <map>
#include <string>

PauseMenuHooks& PauseMenuHooks::Get() { return engine::Context::Current().Get<PauseMenuHooks>(); }


// Describes one firing option, so that GuiFireToggle can draw either. setEnabled takes the state
// wanted, not a request to flip; iconNone is for an option that is not available.
struct PauseMenu::FireToggle {
    bool (*available)();
    bool (*enabled)();
    void (*setEnabled)(bool);
    const char* iconOn;
    const char* iconOff;
    const char* iconNone;
};

namespace {

constexpr float kRowsTop     = 0.1f;   // of the screen height
constexpr float kRowPitch    = 0.07f;  // of the screen height
constexpr float kRowAspect   = 4.0f;   // width to height
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kConfirmRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kToggleLabelColor{0.8f, 0.9f, 0.9f, 1.0f};

// Loaded at first use and kept; one that could not be loaded is asked for again next time.
std::map<std::string, PauseMenu::TexturePtr>& Icons() {
    // The type is local, so the icon map in the context can be reached only through this function.
    struct Slot {
        std::map<std::string, PauseMenu::TexturePtr> icons;
    };
    return engine::Context::Current().Get<Slot>().icons;
}

PauseMenu::TexturePtr Icon(const char* path) {
    // A new path gets an empty entry, and the reference lets the load below fill it in place.
    PauseMenu::TexturePtr& icon = Icons()[path];
    if (!icon) icon = engine::Resources::Load<engine::Texture>(path);
    return icon;
}

PauseMenu::TexturePtr SpeakerForCurrentLevel() {
    const auto& speakers = LAZY::t2ds_speakers();
    const int level = SETTINGS::SFXValue();
    // A level outside the list gives null instead of reading past its end: with four pictures, 0
    // to 3 are valid and 4 is not.
    return level >= 0 && level < static_cast<int>(speakers.size()) ? speakers[level] : nullptr;
}

void ResetGuiMatrix() { engine::Gui::SetMatrix(glm::mat3(1.0f)); }

}  // namespace

// ---- actions ----

void PauseMenu::ActionResume() {
    AUDIO::PlayAccept();
    STATE::MasterSetRunning(true);
    // The sensor counts this down in game time, so it runs out only while play goes on.
    uibuttonsUpperAreaSensor::lockoutTimer = ResumeLockout;
}

void PauseMenu::ActionMainMenu() {
    AUDIO::PlayAccept();
    STATE::GameOver();
    STATE::CancelGameOverAudio();  // the high-score screen speaks no game-over line
    uibuttonsUpperAreaSensor::lockoutTimer = ResumeLockout;
}

void PauseMenu::PauseLostFocus() {
    // In the editor, losing focus leaves the game running.
    if (configure::IsRunningInEditor()) return;
    if (STATE::IsRunning()) STATE::MasterSetRunning(false);
}

// Meant to run once a frame: a pause shows as PrevRunning true with running false, and the next
// frame has both false, so the overlay opens once. The hooks are tested first because calling an
// empty std::function throws.
void PauseMenu::DetectOnsetOfPause() {
    const bool running = STATE::IsRunning();
    if (configure::Instance().TV) {
        if (PrevRunning && !running && televisionPauseOpen) televisionPauseOpen();
        if (running && !PrevRunning && televisionPauseClose) televisionPauseClose();
    }
    PrevRunning = running;
}

// ---- layout ----

engine::Rect PauseMenu::BR(int n) {
    // Row 2 starts at 0.1 + 2 * 0.07 = 0.24 of the screen height. The row's height comes from the
    // column's width, not from the pitch, so a row may be taller than one pitch; OnGui places its
    // rows two apart.
    const engine::Rect column = MR::SR(0.2f, 0.0f, 0.6f, 0.0f);
    const float top = (kRowsTop + kRowPitch * static_cast<float>(n)) * MR::ScreenHeight();
    return {column.x, top, column.width, column.width / kRowAspect};
}

engine::Rect PauseMenu::SR(int n, int a, int count) {
    const engine::Rect row = BR(n);
    const float side = row.height;
    // Spreads the squares from edge to edge: a row of 480 by 120 with three squares has a step of
    // 180, so they start at 0, 180 and 360. A single square gets step 0, which avoids a division
    // by zero.
    const float step = count > 1 ? (row.width - side) / static_cast<float>(count - 1) : 0.0f;
    return {row.x + step * static_cast<float>(a), row.y, side, side};
}

// ---- lifecycle ----

void PauseMenu::OnCreate() {
    // Every change of focus pauses, gained or lost: returning to the game must find it paused.
    focusListener_ = engine::Platform::AddFocusListener([](bool) { PauseLostFocus(); });
    quitListener_  = engine::Platform::AddQuitListener([] { PauseLostFocus(); });
}

void PauseMenu::OnDestroy() {
    // Left registered, the listeners would go on pausing the game after this menu is destroyed.
    engine::Platform::RemoveListener(focusListener_);
    engine::Platform::RemoveListener(quitListener_);
    focusListener_ = quitListener_ = -1;
}

void PauseMenu::Start() {
    STATE::MasterSetRunning(true);
    quitting    = false;
    // Matches the clock started above, so the first Update does not take it for a resume and call
    // the close hook.
    PrevRunning = true;
}

void PauseMenu::Update() {
    // A pad pulled out mid-game leaves the player without controls, as a lost focus does.
    if (MyInput::Instance().PadUnplugged()) PauseLostFocus();
    // Runs after the pad check, to see a pause made there in the same frame, and before the return
    // below, to see play going on again.
    DetectOnsetOfPause();
    if (STATE::IsRunning()) return;
    // Q quits at once, without the confirmation that the quit button asks for.
    if (engine::Input::GetKeyDown(engine::KeyCode::Q)) {
        ActionMainMenu();
        return;
    }
    if (configure::Instance().TV && MyInput::Instance().Button2Down()) {
        AUDIO::PlayAccept();
        ActionResume();
    }
}

// ---- GUI ----

void PauseMenu::OnGui() {
    const configure& device = configure::Instance();
    if (STATE::IsRunning() || device.TV) return;
    engine::Gui::EnableFocus();  // the arrows or the d-pad walk the buttons, Return or A presses one
    GuiDimPlayField();
    // With a keyboard the menu sits two rows lower, on rows 2, 4, 6 and 8 instead of 0, 2, 4 and
    // 6.
    const bool keyboard = device.hasKB();
    GuiResume(BR(keyboard ? 2 : 0));
    const int togglesRow = keyboard ? 4 : 2;
    GuiFireToggle(Toggles()[0], SR(togglesRow, 0, 3));
    GuiFireToggle(Toggles()[1], SR(togglesRow, 1, 3));
    GuiSound(SR(togglesRow, 2, 3));
    GuiToggleLabel(SR(togglesRow, 0, 3), ToggleLabels[0]);
    GuiToggleLabel(SR(togglesRow, 1, 3), ToggleLabels[1]);
    GuiToggleLabel(SR(togglesRow, 2, 3), ToggleLabels[2]);
    GuiQuit(BR(keyboard ? 6 : 4));
    if (device.hasTouch()) GuiControls(BR(keyboard ? 8 : 6));
}

void PauseMenu::GuiDimPlayField() {
    // The depth is put back at the end, so the buttons that follow are not drawn at the backdrop's
    // depth; the colour is reset for the same reason.
    const int depth = engine::Gui::depth();
    engine::Gui::SetDepth(MyGUIDepths::Backdrop);
    engine::Gui::SetColor(PlayFieldShade);
    engine::Gui::DrawTexture({0.0f, 0.0f, MR::ScreenWidth(), MR::ScreenHeight()}, LAZY::t2d_white32x32());
    engine::Gui::SetColor(glm::vec4(1.0f));
    engine::Gui::SetDepth(depth);
}

void PauseMenu::GuiResume(const engine::Rect& r) {
    if (engine::Gui::Button(r, "", &OurStyles::Button4x1_LRGR())) {
        quitting = false;
        ActionResume();
    }
    // Comes after the button, so a change to the GUI matrix affects the label and not the area
    // that takes the press.
    UIEffects::Wiggle(r);
    engine::Gui::Label(r, "RESUME", &OurStyles::LABELCJ(ResumeFontSize));
    ResetGuiMatrix();
}

void PauseMenu::GuiFireToggle(const FireToggle& toggle, const engine::Rect& r) {
    const engine::GuiStyle& style = OurStyles::Button1x1(ToggleFontSize);
    if (!toggle.available()) {
        // The result is ignored: pressing an option that is not available changes nothing and
        // leaves a pending quit armed.
        engine::Gui::Button(r, Icon(toggle.iconNone), &style);
        return;
    }
    const bool on = toggle.enabled();
    if (engine::Gui::Button(r, Icon(on ? toggle.iconOn : toggle.iconOff), &style)) {
        quitting = false;
        toggle.setEnabled(!on);
        AUDIO::PlayAccept();
    }
}

// A caption under a square, in the gap before the next row.
void PauseMenu::GuiToggleLabel(const engine::Rect& square, const char* text) {
    // The caption is twice as wide as its square and centred on it: under a square of 120 it is
    // 240 wide and 54 high.
    const float  wider = 0.5f * square.width;
    engine::Gui::SetColor(kToggleLabelColor);
    engine::Gui::Label({square.x - wider, square.yMax(), square.width + 2.0f * wider, ToggleLabelHeight * square.height},
                       text, &OurStyles::LABELCJ(ToggleLabelFontSize));
    engine::Gui::SetColor(kWhite);
}

void PauseMenu::GuiSound(const engine::Rect& r) {
    if (engine::Gui::Button(r, SpeakerForCurrentLevel(), &OurStyles::Button1x1(ToggleFontSize))) {
        quitting = false;
        SETTINGS::CycleSFXLevel();
        AUDIO::PlayAccept();  // heard at the new level, so silent when the cycle reaches OFF
    }
}

void PauseMenu::GuiQuit(const engine::Rect& r) {
    bool pressed = false;
    if (quitting) {
        engine::Gui::SetColor(kConfirmRed);
        pressed = engine::Gui::Button(r, "CONFIRM QUIT GAME?", &OurStyles::Button4x1(ConfirmFontSize));
    } else {
        pressed = engine::Gui::Button(r, "QUIT GAME", &OurStyles::Button4x1(QuitFontSize));
    }
    // Reset before either return, so the red of the confirmation does not tint later controls.
    engine::Gui::SetColor(kWhite);
    if (!pressed) return;
    // Still the value the button was drawn with, so the press that arms the quit cannot also
    // confirm it.
    if (quitting) {
        ActionMainMenu();
        return;
    }
    AUDIO::PlayAccept();
    quitting = true;
}

void PauseMenu::GuiControls(const engine::Rect& r) {
    if (engine::Gui::Button(r, "CONTROLS", &OurStyles::Button4x1(ControlsFontSize))) {
        quitting = false;
        AUDIO::PlayAccept();
        MovementControlOptions::Advance();
    }
    // Drawn on every pass and after Advance, so a press shows the new scheme's description at
    // once.
    ControlTypeDescriptionOverlay::GuiDescribeControls(MovementControlOptions::movementControlType());
}

const PauseMenu::FireToggle* PauseMenu::Toggles() {
    // The order must match the first two ToggleLabels, since OnGui pairs them by index.
    static const PauseMenu::FireToggle toggles[] = {
        {&SETTINGS::IsAutoFireAvailable, &SETTINGS::AutofireEnabled, &SETTINGS::SetAutofireEnabled,
         PauseMenu::s_IconAutofireOn, PauseMenu::s_IconAutofireOff, PauseMenu::s_IconAutofireNone},
        {&SETTINGS::IsRepeatFireAvailable, &SETTINGS::RepeatfireEnabled, &SETTINGS::SetRepeatfireEnabled,
         PauseMenu::s_IconRepeatfireOn, PauseMenu::s_IconRepeatfireOff, PauseMenu::s_IconRepeatfireNone},
    };
    return toggles;
}
