#pragma once

#include "input/BindingTable.h"

#include "engine/core/Component.h"
#include "engine/gui/Rect.h"

#include <string>
#include <vector>

// The controls screen of keyboards and pads: every action with its keys and pad buttons (pad buttons
// as their glyphs), "press a key" to choose another, "RESET TO DEFAULTS", and the way on to the
// accessibility screen. Keyboard, pad, mouse and touch all work it: the cursor walks the cells with
// the arrows or the stick and chooses with accept; a click or tap chooses the cell under it.
// A television shows the pad's column alone.
class keybindings : public engine::Component {
public:
    static constexpr const char* s_SceneName = "keybindings";
    static constexpr float       PadCaptureSeconds = 6.0f;  // a pad has no Escape: choosing ends by itself
    static constexpr int         RowFontSize       = 12;
    static constexpr int         TitleFontSize     = 20;

    using Action = BindingTable::Action;
    using Device = BindingTable::Device;

    enum class Item { Cell, Reset, Accessibility, Back };
    struct Focus {
        Item   item   = Item::Back;
        Action action = Action::TurnLeft;
        Device device = Device::Keyboard;
    };

    static void Open();   // from the options screens
    static void Leave();  // back where it was opened from

    void Start() override;
    void Update() override;
    void OnGui() override;

    // Layout, in GUI pixels: the action rows, their cells, the buttons and the message line.
    static engine::Rect RowRect(int row);
    static engine::Rect CellRect(int row, Device device);
    static engine::Rect ButtonRect(Item item);
    static engine::Rect MessageRect();

    // What the cursor walks, in order.
    std::vector<Focus> Focusable() const;
    const Focus&       Current() const { return focus_[static_cast<std::size_t>(cursor_)]; }
    bool               Capturing() const { return capturing_; }
    const std::string& Message() const { return message_; }

    void Choose(const Focus& focus);  // what accept (or a click) on a cell or button does

private:
    bool ShowsKeyboard() const;
    void UpdateCapture();
    void StartCapture(Action action, Device device);
    void EndCapture(const std::string& message);
    void DrawCell(const engine::Rect& r, Action action, Device device, bool focused);

    std::vector<Focus> focus_;
    int                cursor_      = 0;
    bool               capturing_   = false;
    long               captureFrom_ = 0;  // the frame the capture began: keys count from the next one
    float              captureAge_  = 0.0f;
    Focus              captured_;
    std::string        message_;
};
