/*
 * Shows the accessibility choices as a column of buttons and changes one at each press. The row
 * list drives both input and drawing: Update walks it with the cursor and OnGui draws it and takes
 * clicks, and both end in Press, which writes the setting. Labels are read from the settings on
 * each draw, so no copy is kept here and a change shows at the next draw.
 */
#include "menus/accessibility.h"

#include "audio/AUDIO.h"
#include "game/SceneHelper.h"
#include "input/MyInput.h"
#include "menus/keybindings.h"
#include "menus/mainmenu.h"
#include "presentation/AttractMode.h"
#include "presentation/MR.h"
#include "presentation/OurStyles.h"
#include "settings/Accessibility.h"
#include "settings/configure.h"

#include "engine/gui/Gui.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/input/PadButton.h"

namespace {

// Decides both whether the CONTROLS row is listed and where Leave goes, so the two cannot
// disagree.
bool HasControlsScreen() { return !configure::Instance().hasTouch(); }

std::string OnOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

void accessibility::Open() {
    AUDIO::PlayAccept();
    SceneHelper::LoadScene(s_SceneName);
}

void accessibility::Leave() {
    if (HasControlsScreen()) SceneHelper::LoadScene(keybindings::s_SceneName);
    else mainmenu::ActivateOptions();
}

// The order must follow the Row enum, because RowRect places a row by its enum value while the
// cursor steps through this list.
std::vector<accessibility::Row> accessibility::Rows() {
    std::vector<Row> rows = {Row::ReduceFlashes, Row::TextSize, Row::Captions, Row::Thrust};
    if (HasControlsScreen()) rows.push_back(Row::Controls);
    rows.push_back(Row::Back);
    return rows;
}

std::string accessibility::Text(Row row) {
    switch (row) {
    case Row::ReduceFlashes: return "REDUCE FLASHES: " + OnOff(Accessibility::ReduceFlashes());
    case Row::TextSize: return "TEXT SIZE: " + std::to_string(Accessibility::TextSizePercent()) + " %";
    case Row::Captions: return "CAPTIONS: " + OnOff(Accessibility::Captions());
    case Row::Thrust: return Accessibility::ToggleThrust() ? "TOGGLE THRUST" : "HOLD TO THRUST";
    case Row::Controls: return "CONTROLS";
    case Row::Back: return "BACK";
    }
    return {};
}

// Rows 1 to 5 of the menu, back on the last.
engine::Rect accessibility::RowRect(Row row) {
    // Thrust has the value 3 and so sits on row 4, Controls on row 5. Back takes -1 whether or not
    // Controls is listed, so no other row moves.
    return MR::mr8(row == Row::Back ? -1 : 1 + static_cast<int>(row));
}

void accessibility::Press(Row row) {
    AUDIO::PlayAccept();
    switch (row) {
    case Row::ReduceFlashes: Accessibility::SetReduceFlashes(!Accessibility::ReduceFlashes()); break;
    case Row::TextSize:
        Accessibility::CycleTextSize();
        OurStyles::Reset();  // every style again, at the new size
        break;
    case Row::Captions: Accessibility::SetCaptions(!Accessibility::Captions()); break;
    case Row::Thrust: Accessibility::SetToggleThrust(!Accessibility::ToggleThrust()); break;
    case Row::Controls:
    // Both rows leave alike: CONTROLS is listed only where Leave opens the controls screen.
    case Row::Back: Leave(); break;
    }
}

void accessibility::Start() { GetObject()->AddComponent<AttractMode>(); }

void accessibility::Update() {
    const std::vector<Row> rows = Rows();
    const int              n    = static_cast<int>(rows.size());
    const MyInput&         in   = MyInput::Instance();
    // Adding n - 1 instead of subtracting 1 keeps the remainder from going negative: with 6 rows,
    // up from row 0 gives 5 % 6 = 5.
    if (in.CursorUp()) cursor = (cursor + n - 1) % n;
    if (in.CursorDown()) cursor = (cursor + 1) % n;
    const bool desktopPad = !configure::Instance().TV;
    const bool accept = in.AcceptButtonDown() || (desktopPad && engine::Input::GetKeyDown(engine::PadButtonKey(engine::PadButton::A)));
    const bool back   = in.EscapeButtonDown() || (desktopPad && engine::Input::GetKeyDown(engine::PadButtonKey(engine::PadButton::B)));
    // Accept wins when both come in one frame, so a single frame never presses a row and leaves as
    // well.
    if (accept) Press(rows[static_cast<std::size_t>(cursor)]);
    else if (back) Leave();
}

void accessibility::OnGui() {
    using engine::Gui;
    Gui::Label(MR::mr8(0), "ACCESSIBILITY", &OurStyles::LABELCJ(TitleFontSize));
    const std::vector<Row> rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool        focused = static_cast<int>(i) == cursor;
        const engine::Rect r      = RowRect(rows[i]);
        const glm::vec4    before = Gui::color();
        Gui::SetColor(focused ? OurStyles::colorButtonActive : glm::vec4(1.0f));
        const bool clicked = Gui::Button(r, Text(rows[i]), &OurStyles::Button4x1(ButtonFontSize));
        // The colour belongs to the whole Gui, so it is put back before the marker is drawn.
        Gui::SetColor(before);
        // The cursor shows by shape as well as by colour: a marker beside the row.
        if (focused) Gui::Label({r.x - r.height, r.y, r.height, r.height}, ">", &OurStyles::LABELCJ(ButtonFontSize));
        if (clicked) {
            // The cursor follows the click, so keys go on from the row just pressed.
            cursor = static_cast<int>(i);
            Press(rows[i]);
        }
    }
}
