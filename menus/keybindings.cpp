/*
 * Runs the controls screen in two states: walking a cursor over a list of cells and buttons, or
 * capturing the next key for one action. Start builds the list that Update and OnGui read through
 * Current, so it has to run before them. Accept in Update and clicks in OnGui both lead to
 * StartCapture; while capturing_ is set, Update hands over to UpdateCapture and OnGui ignores
 * clicks. A captured key goes to Bindings, and DrawCell reads the table afresh, so the screen
 * keeps no copy of the bindings.
 */
#include "menus/keybindings.h"

#include "audio/AUDIO.h"
#include "input/Bindings.h"
#include "input/MyInput.h"
#include "menus/accessibility.h"
#include "menus/mainmenu.h"
#include "menus/mainmenu_tv.h"
#include "presentation/AttractMode.h"
#include "presentation/CTRLR.h"
#include "presentation/MR.h"
#include "presentation/OurStyles.h"
#include "settings/configure.h"
#include "game/SceneHelper.h"

#include "engine/core/Object.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/input/PadButton.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

using engine::KeyCode;
using engine::PadButton;
using engine::PadButtonKey;
using engine::Rect;

namespace {

// Fractions of the menu panel's width and of the usable height.
constexpr float kTitleY     = 0.02f;
constexpr float kTitleH     = 0.08f;
constexpr float kHeaderY    = 0.105f;
constexpr float kFirstRowY  = 0.15f;
// Eight rows fit above the message line: the eighth starts at 0.15 + 7 * 0.062 = 0.584 and ends at
// 0.64, while the message begins at 0.65. A ninth would overlap it.
constexpr float kRowPitch   = 0.062f;
constexpr float kRowH       = 0.056f;
constexpr float kLabelW     = 0.40f;
// CellRect takes 0.02 off kCellW, so a keyboard cell spans 0.42 to 0.68 and a pad cell 0.72 to
// 0.98.
constexpr float kCellX[]    = {0.42f, 0.72f};  // keyboard, pad
constexpr float kCellW      = 0.28f;
constexpr float kMessageY   = 0.65f;
constexpr float kMessageH   = 0.05f;
constexpr float kButtonY[]  = {0.71f, 0.795f, 0.88f};  // reset, accessibility, back
constexpr float kButtonH    = 0.07f;
constexpr float kButtonX    = 0.15f;
constexpr float kButtonW    = 0.70f;
constexpr int   kShownKeys  = 2;  // a cell names at most this many keys
constexpr int   kShownPad   = 3;  // and shows this many pad glyphs

// Tints pad cells whose action does not allow another button.
constexpr glm::vec4 kDimmed{0.55f, 0.55f, 0.55f, 1.0f};

// The pad buttons drawn as their glyphs; any other button is named.
int GlyphOf(KeyCode key) {
    struct G {
        PadButton button;
        int       glyph;
    };
    const G glyphs[] = {{PadButton::A, CTRLR::A},          {PadButton::B, CTRLR::B},
                        {PadButton::X, CTRLR::X},          {PadButton::Y, CTRLR::Y},
                        {PadButton::Back, CTRLR::BACK},    {PadButton::DPadUp, CTRLR::UP},
                        {PadButton::DPadDown, CTRLR::DOWN}, {PadButton::DPadLeft, CTRLR::LEFT},
                        {PadButton::DPadRight, CTRLR::RIGHT}};
    for (const G& g : glyphs)
        if (PadButtonKey(g.button) == key) return g.glyph;
    // No glyph: DrawCell tests for a negative result and writes the button's name instead.
    return -1;
}

// The largest button style up to `size` whose text fits the width.
const engine::GuiStyle& Fitting(const std::string& text, float width, int size) {
    // Tries each size down to FontSizeFine - 3, asking for 8 percent of the width to stay free. If
    // none fits, the style one size smaller is returned without measuring, so very long text can
    // still overflow.
    for (; size > OurStyles::FontSizeFine - 4; --size) {
        const engine::GuiStyle& style = OurStyles::Button4x1(size);
        if (engine::Gui::CalcSize(text, style).x <= width * 0.92f) return style;
    }
    return OurStyles::Button4x1(size);
}

// Left and right keys of a kind are named once ("CTRL").
std::vector<std::string> Labels(const BindingTable::Keys& keys) {
    const std::pair<KeyCode, KeyCode> pairs[] = {{KeyCode::LeftControl, KeyCode::RightControl},
                                                 {KeyCode::LeftShift, KeyCode::RightShift},
                                                 {KeyCode::LeftAlt, KeyCode::RightAlt}};
    const char* pairNames[] = {"CTRL", "SHIFT", "ALT"};
    std::vector<std::string> labels;
    // A pair is merged only when its left key stands directly before its right key. Left control,
    // right control and one more key give two labels, "CTRL" and the third key's own; in another
    // order each key is named separately.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        bool paired = false;
        for (std::size_t p = 0; p < 3 && i + 1 < keys.size(); ++p) {
            if (keys[i] == pairs[p].first && keys[i + 1] == pairs[p].second) {
                labels.emplace_back(pairNames[p]);
                // Skips the right key of the pair, on top of the loop's own step.
                ++i;
                paired = true;
                break;
            }
        }
        if (!paired) labels.push_back(BindingTable::KeyLabel(keys[i]));
    }
    return labels;
}

// The cursor shows by shape as well as by colour: a marker beside the focused cell or button.
void DrawFocusMarker(const Rect& r) {
    // The marker is a square as wide as the target is high, placed directly left of it and so
    // outside its rectangle.
    const float w = r.height;
    engine::Gui::Label({r.x - w, r.y, w, r.height}, ">", &OurStyles::LABELCJ(keybindings::RowFontSize));
}

const BindingTable::ActionInfo& InfoAt(int row) {
    ENGINE_ASSERT("menus", row >= 0 && row < static_cast<int>(BindingTable::Actions().size()));  // rows are the table's actions
    return BindingTable::Actions()[static_cast<std::size_t>(row)];
}

// Cells are placed by the action's enum value but labels by the table index, so the table must
// list its actions in enum order for the two to line up.
int RowOf(BindingTable::Action action) { return static_cast<int>(action); }

}  // namespace

void keybindings::Open() {
    AUDIO::PlayAccept();
    SceneHelper::LoadScene(s_SceneName);
}

void keybindings::Leave() {
    // The way back is chosen by device, not remembered from Open.
    if (configure::Instance().TV) mainmenu_tv::ActivateForMainmenu();
    else mainmenu::ActivateOptions();
}

bool keybindings::ShowsKeyboard() const { return !configure::Instance().TV; }

// Goes row by row, the keyboard cell before the pad cell, with the three buttons last. Pad cells
// that cannot be rebound are left out, so the cursor skips them. The buttons make sure the list is
// never empty, which the modulo in Update and the indexing in Current need.
std::vector<keybindings::Focus> keybindings::Focusable() const {
    std::vector<Focus> list;
    for (const BindingTable::ActionInfo& info : BindingTable::Actions()) {
        if (ShowsKeyboard()) list.push_back({Item::Cell, info.action, Device::Keyboard});
        if (info.padRebindable) list.push_back({Item::Cell, info.action, Device::Pad});
    }
    // The action and device of a button entry are mere fillers; check the item before reading
    // them.
    for (Item item : {Item::Reset, Item::Accessibility, Item::Back}) list.push_back({item, Action::TurnLeft, Device::Keyboard});
    return list;
}

void keybindings::Start() {
    GetObject()->AddComponent<AttractMode>();
    focus_  = Focusable();
    cursor_ = 0;
}

Rect keybindings::RowRect(int row) {
    return MR::SR(0.0f, kFirstRowY + kRowPitch * static_cast<float>(row), kLabelW, kRowH);
}

Rect keybindings::CellRect(int row, Device device) {
    return MR::SR(kCellX[device == Device::Pad ? 1 : 0], kFirstRowY + kRowPitch * static_cast<float>(row), kCellW - 0.02f,
                  kRowH);
}

Rect keybindings::ButtonRect(Item item) {
    // Any item other than Reset and Accessibility gets the place of Back, so this is not meant for
    // cells.
    const int i = item == Item::Reset ? 0 : item == Item::Accessibility ? 1 : 2;
    return MR::SR(kButtonX, kButtonY[i], kButtonW, kButtonH);
}

Rect keybindings::MessageRect() { return MR::SR(0.0f, kMessageY, 1.0f, kMessageH); }

void keybindings::Choose(const Focus& focus) {
    switch (focus.item) {
    case Item::Cell: StartCapture(focus.action, focus.device); break;
    case Item::Reset:
        Bindings::Instance().ResetToDefaults();
        AUDIO::PlayAccept();
        message_ = "EVERY CONTROL IS BACK TO ITS DEFAULT";
        break;
    case Item::Accessibility:
        AUDIO::PlayAccept();
        accessibility::Open();
        break;
    case Item::Back:
        AUDIO::PlayAccept();
        Leave();
        break;
    }
}

void keybindings::StartCapture(Action action, Device device) {
    AUDIO::PlayAccept();
    capturing_   = true;
    captured_    = {Item::Cell, action, device};
    // UpdateCapture compares against this frame number and starts listening once it has passed.
    captureFrom_ = engine::Time::FrameCount();
    captureAge_  = 0.0f;
    message_     = device == Device::Pad ? std::string("PRESS A PAD BUTTON FOR ") + BindingTable::Info(action).label
                                         : std::string("PRESS A KEY FOR ") + BindingTable::Info(action).label + " (ESC CANCELS)";
}

void keybindings::EndCapture(const std::string& message) {
    capturing_ = false;
    message_   = message;
}

// Keys count from the frame after the capture began, so the accept that began it is not taken.
void keybindings::UpdateCapture() {
    // Unscaled time keeps the pad's time limit in real seconds even if the game's time scale is
    // changed.
    captureAge_ += engine::Time::UnscaledDeltaTime();
    if (engine::Time::FrameCount() <= captureFrom_) return;
    // Tested before the scan below, so Escape cancels a capture for either device and is never
    // bound by it.
    if (engine::Input::GetKeyDown(KeyCode::Escape)) return EndCapture("NOTHING CHANGED");
    const bool pad = captured_.device == Device::Pad;
    // During a pad capture B and Back are buttons to choose from and cannot cancel, so the time
    // limit is the way out for a player without a keyboard.
    if (pad && captureAge_ > PadCaptureSeconds) return EndCapture("NOTHING CHANGED");
    // A keyboard's choice is left by the pad's back buttons too, so a pad alone never gets stuck.
    if (!pad && (engine::Input::GetKeyDown(PadButtonKey(PadButton::B)) ||
                 engine::Input::GetKeyDown(PadButtonKey(PadButton::Back))))
        return EndCapture("NOTHING CHANGED");
    // Only codes between these two ends, both included, can be chosen. If several keys go down in
    // one frame, the lowest code wins.
    const int first = pad ? static_cast<int>(KeyCode::JoystickButton0) : static_cast<int>(KeyCode::Backspace);
    const int last  = pad ? static_cast<int>(KeyCode::JoystickButton19) : static_cast<int>(KeyCode::RightBracket);
    for (int k = first; k <= last; ++k) {
        const auto key = static_cast<KeyCode>(k);
        if (!engine::Input::GetKeyDown(key)) continue;
        // A non-empty result is shown as the message in place of the usual action and key.
        const std::string swapped = Bindings::Instance().Choose(captured_.action, key);
        AUDIO::PlayAccept();
        return EndCapture(!swapped.empty() ? swapped
                                           : std::string(BindingTable::Info(captured_.action).label) + ": " +
                                                 BindingTable::KeyLabel(key));
    }
}

void keybindings::Update() {
    // A capture takes the whole update, so the keys pressed for it neither move the cursor nor
    // leave the screen.
    if (capturing_) return UpdateCapture();
    const MyInput& in = MyInput::Instance();
    // Adding the size before subtracting one keeps the remainder from going negative: with 5
    // entries, cursor 0 goes to (0 + 5 - 1) % 5 = 4. Up and left both step back one entry, so up
    // from a pad cell reaches the keyboard cell of the same row where that is shown.
    if (in.CursorUp() || in.CursorLeft()) cursor_ = (cursor_ + static_cast<int>(focus_.size()) - 1) % static_cast<int>(focus_.size());
    if (in.CursorDown() || in.CursorRight()) cursor_ = (cursor_ + 1) % static_cast<int>(focus_.size());
    // A desktop's pad has no accept of the menus' own; its A and B serve here.
    const bool accept = in.AcceptButtonDown() || (!configure::Instance().TV && engine::Input::GetKeyDown(PadButtonKey(PadButton::A)));
    const bool back   = in.EscapeButtonDown() || (!configure::Instance().TV && engine::Input::GetKeyDown(PadButtonKey(PadButton::B)));
    // Accept wins if both arrive in the same frame.
    if (accept) Choose(Current());
    else if (back) Leave();
}

void keybindings::DrawCell(const Rect& r, Action action, Device device, bool focused) {
    const BindingTable::Keys& keys = Bindings::Instance().Table().Get(action, device);
    const bool fixed    = device == Device::Pad && !BindingTable::Info(action).padRebindable;
    const bool waiting  = capturing_ && captured_.action == action && captured_.device == device;
    std::string text;
    std::vector<int> glyphs;
    if (device == Device::Pad) {
        for (std::size_t i = 0; i < keys.size() && static_cast<int>(i) < kShownPad; ++i) {
            const int glyph = GlyphOf(keys[i]);
            // Dropping four characters relies on each button name here being at least that long;
            // substr throws on a shorter one.
            if (glyph >= 0) glyphs.push_back(glyph);
            else text += (text.empty() ? "" : " ") + BindingTable::KeyLabel(keys[i]).substr(4);  // the column says PAD
        }
    } else {
        const std::vector<std::string> labels = Labels(keys);
        for (std::size_t i = 0; i < labels.size() && static_cast<int>(i) < kShownKeys; ++i)
            text += (text.empty() ? "" : " ") + labels[i];
    }
    if (keys.empty()) text = "-";
    // Comes after the "-" for an empty binding, so a waiting cell shows dots whatever it held
    // before.
    if (waiting) {
        text = "...";
        glyphs.clear();
    }
    // Only the width matters, so the position passed is arbitrary. Two glyphs 20 wide leave 60 of
    // a 100 wide cell for text.
    const float     side   = CTRLR::GetRect({0.0f, 0.0f}, CTRLR::A).width;
    const float     glyphW = side * static_cast<float>(glyphs.size());
    const glm::vec4 before = engine::Gui::color();
    engine::Gui::SetColor(focused ? OurStyles::colorButtonActive : fixed ? kDimmed : glm::vec4(1.0f));
    // Named buttons take the cell's left part when glyphs share it.
    const Rect textRect{r.x, r.y, r.width - glyphW, r.height};
    // The button covers the whole cell with no caption, so a click on the glyphs counts too; the
    // text is drawn over it in the narrower rectangle.
    const bool clicked = engine::Gui::Button(r, "", &OurStyles::Button4x1(RowFontSize));
    if (!text.empty()) engine::Gui::Label(textRect, text, &Fitting(text, textRect.width, RowFontSize));
    engine::Gui::SetColor(before);
    if (focused) DrawFocusMarker(r);
    // Glyphs are placed by their centres, hence the half side. Without text the group is centred:
    // around 50, two glyphs 20 wide sit at 40 and 60.
    float x = (text.empty() ? r.center().x - glyphW * 0.5f : textRect.xMax()) + side * 0.5f;
    for (int glyph : glyphs) {
        CTRLR::GuiControllerButton({x, r.center().y}, glyph);
        x += side;
    }
    // Handled after the drawing, so the cell changes to its waiting look from the next pass.
    if (clicked && !capturing_ && !fixed) StartCapture(action, device);
}

void keybindings::OnGui() {
    using engine::Gui;
    Gui::Label(MR::SR(0.0f, kTitleY, 1.0f, kTitleH), "CONTROLS", &OurStyles::LABELCJ(TitleFontSize));
    if (ShowsKeyboard())
        Gui::Label(MR::SR(kCellX[0], kHeaderY, kCellW - 0.02f, kRowH * 0.7f), "KEYBOARD", &OurStyles::LABELCJ(OurStyles::FontSizeFine));
    Gui::Label(MR::SR(kCellX[1], kHeaderY, kCellW - 0.02f, kRowH * 0.7f), "PAD", &OurStyles::LABELCJ(OurStyles::FontSizeFine));
    const Focus& current = Current();
    for (int row = 0; row < BindingTable::actionCount; ++row) {
        const BindingTable::ActionInfo& info = InfoAt(row);
        Gui::Label(RowRect(row), info.label, &OurStyles::LABELLJ(RowFontSize));
        for (Device device : {Device::Keyboard, Device::Pad}) {
            if (device == Device::Keyboard && !ShowsKeyboard()) continue;
            // The item is compared first because a focused button carries TurnLeft and Keyboard as
            // fillers and would otherwise light up that cell as well.
            const bool focused = current.item == Item::Cell && current.action == info.action && current.device == device;
            DrawCell(CellRect(RowOf(info.action), device), info.action, device, focused);
        }
    }
    // The last message stays until another replaces it; nothing clears it on a timer.
    if (!message_.empty()) Gui::Label(MessageRect(), message_, &OurStyles::LABELCJ(RowFontSize));
    const std::pair<Item, const char*> buttons[] = {
        {Item::Reset, "RESET TO DEFAULTS"}, {Item::Accessibility, "ACCESSIBILITY"}, {Item::Back, "BACK"}};
    for (const auto& [item, label] : buttons) {
        const bool      focused = current.item == item;
        const glm::vec4 before  = Gui::color();
        Gui::SetColor(focused ? OurStyles::colorButtonActive : glm::vec4(1.0f));
        const bool clicked = Gui::Button(ButtonRect(item), label, &Fitting(label, ButtonRect(item).width, OurStyles::FontSize2));
        Gui::SetColor(before);
        if (focused) DrawFocusMarker(ButtonRect(item));
        // Clicks wait until a capture has ended, so the bindings cannot be reset or the screen
        // left halfway through one.
        if (clicked && !capturing_) Choose({item, Action::TurnLeft, Device::Keyboard});
    }
}
