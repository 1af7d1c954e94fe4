/*
 * Drives the key-binding screen, the accessibility screen and the options row that leads to them
 * with simulated keys, pad buttons and clicks. The tests compare the screen's own state and
 * messages with the binding table or accessibility settings behind it, and with what is stored in
 * the preferences. The focus and any open capture carry over from one press to the next, so the
 * order of the presses is part of each test. Frames are run between presses where a scene or focus
 * change has to take effect first.
 */
#include "menus/OptionScreensFixture.h"

#include "input/Bindings.h"
#include "menus/accessibility.h"
#include "menus/keybindings.h"
#include "menus/mainmenu_tv.h"
#include "menus/options.h"
#include "presentation/MR.h"
#include "settings/Accessibility.h"

#include "engine/core/Object.h"
#include "engine/input/PadButton.h"
#include "engine/prefs/Prefs.h"

#include <string>

using engine::KeyCode;
using engine::PadButton;
using engine::PadButtonKey;
using Action = BindingTable::Action;
using Device = BindingTable::Device;
using Keys   = BindingTable::Keys;

namespace {

class ControlScreensTest : public OptionScreensTest {
protected:
    void SetUp() override {
        OptionScreensTest::SetUp();
        // The pad test starts from the television menu and reaches the bindings through it, so
        // that menu's scenes have to be registered before any test body runs.
        mainmenu_tv::RegisterScenes();
    }

    // Looks the screen up again on each call, since a scene change would leave a kept pointer
    // stale. The scene's name doubles as the object's name, and the result is null while no such
    // object exists.
    keybindings* Screen() {
        engine::Object* o = Find(keybindings::s_SceneName);
        return o ? o->GetComponent<keybindings>() : nullptr;
    }

    void Open(const char* scene) {
        LoadScene(scene);
        RunFrames(1);
        ASSERT_EQ(ActiveScene(), scene);
    }

    // Walks the cursor to the cell of `action` on `device` with the key (or button) `down`.
    void WalkTo(Action action, Device device, KeyCode down) {
        // The position is checked before the key is sent, so a cursor already on the cell costs no
        // press. The bound of 40 turns a cell that cannot be reached into a failure instead of an
        // endless loop.
        for (int i = 0; i < 40; ++i) {
            const keybindings::Focus& f = Screen()->Current();
            if (f.item == keybindings::Item::Cell && f.action == action && f.device == device) return;
            Key(down);
            RunFrames(1);
        }
        FAIL() << "the cursor never reached the cell";
    }
};

TEST_F(ControlScreensTest, TheKeyboardAloneRebindsSwapsCancelsAndResets) {
    Open(keybindings::s_SceneName);
    WalkTo(Action::Thrust, Device::Keyboard, KeyCode::DownArrow);
    Key(KeyCode::Return);
    EXPECT_TRUE(Screen()->Capturing());
    EXPECT_EQ(Screen()->Message(), "PRESS A KEY FOR THRUST (ESC CANCELS)");
    Key(KeyCode::W);
    EXPECT_FALSE(Screen()->Capturing());
    // The captured key becomes the action's whole set rather than joining the keys it had, and it
    // is stored at once under its name.
    EXPECT_EQ(Bindings::Instance().Table().Get(Action::Thrust, Device::Keyboard), Keys{KeyCode::W});
    EXPECT_EQ(engine::Prefs::GetString(Bindings::StoreKey(Action::Thrust, Device::Keyboard)), "W");

    WalkTo(Action::Fire, Device::Keyboard, KeyCode::DownArrow);
    Key(KeyCode::Return);
    Key(KeyCode::W);  // thrust's key: thrust takes fire's keys
    // The two actions swap: fire had L-CTRL and thrust had W, and now fire has W and thrust has
    // L-CTRL, so neither is left without a key.
    EXPECT_EQ(Screen()->Message(), "W WAS THRUST: THRUST IS NOW L-CTRL");
    EXPECT_EQ(Bindings::Instance().Table().Get(Action::Fire, Device::Keyboard), Keys{KeyCode::W});

    // The focus is still on fire's cell, so Return opens another capture there without a walk.
    Key(KeyCode::Return);
    Key(KeyCode::Escape);
    EXPECT_FALSE(Screen()->Capturing());
    EXPECT_EQ(Screen()->Message(), "NOTHING CHANGED");
    EXPECT_EQ(ActiveScene(), keybindings::s_SceneName) << "the Escape that cancels does not leave";

    Screen()->Choose({keybindings::Item::Reset, Action::TurnLeft, Device::Keyboard});
    EXPECT_TRUE(Bindings::Instance().AllDefault());
    // Reset removes the stored entry instead of writing the default keys into it.
    EXPECT_FALSE(engine::Prefs::HasKey(Bindings::StoreKey(Action::Fire, Device::Keyboard)));
    RunFrames(1);
    // No capture is open any more, so this Escape leaves the screen where the earlier one only
    // cancelled.
    Key(KeyCode::Escape);
    RunFrames(1);
    EXPECT_EQ(ActiveScene(), options::s_SceneName);
}

TEST_F(ControlScreensTest, OnTelevisionThePadAloneReachesTheScreenAndRebinds) {
    SetPlatform("tv");
    mainmenu_tv::ActivateForMainmenu();
    RunFrames(2);
    ASSERT_EQ(ActiveScene(), mainmenu_tv::s_SceneName);
    // Gives each button a frame of its own, so that a change of focus or scene has taken effect
    // before the next press.
    auto pad = [this](PadButton b) {
        Key(PadButtonKey(b));
        RunFrames(1);
    };
    // The presses count rows from the focus each menu opens with; a row added above OPTIONS or
    // CONTROLS means another press down here.
    pad(PadButton::DPadDown);
    pad(PadButton::DPadDown);
    pad(PadButton::A);  // OPTIONS
    pad(PadButton::DPadDown);
    pad(PadButton::DPadDown);
    pad(PadButton::A);  // CONTROLS, under the sound and music levels
    RunFrames(1);
    ASSERT_EQ(ActiveScene(), keybindings::s_SceneName);
    // Goes through the places the cursor can stop at, so a keyboard cell that could still take the
    // focus would fail here.
    for (const keybindings::Focus& f : Screen()->Focusable())
        EXPECT_FALSE(f.item == keybindings::Item::Cell && f.device == Device::Keyboard) << "a television shows the pad alone";

    WalkTo(Action::Phase, Device::Pad, PadButtonKey(PadButton::DPadDown));
    pad(PadButton::A);
    EXPECT_TRUE(Screen()->Capturing());
    pad(PadButton::RightShoulder);
    EXPECT_EQ(Bindings::Instance().Table().Get(Action::Phase, Device::Pad), Keys{PadButtonKey(PadButton::RightShoulder)});

    pad(PadButton::A);  // a pad's choice ends by itself when no button comes
    // Waits half a second beyond the capture's limit with no button pressed. The binding made
    // before must stand, so running out of time changes nothing.
    RunSeconds(keybindings::PadCaptureSeconds + 0.5f);
    EXPECT_FALSE(Screen()->Capturing());
    EXPECT_EQ(Bindings::Instance().Table().Get(Action::Phase, Device::Pad), Keys{PadButtonKey(PadButton::RightShoulder)});
}

TEST_F(ControlScreensTest, TheOptionsRowLeadsToTheScreensAndTheMouseWorksThem) {
    struct Case {
        const char* platform;
        const char* scene;
    };
    // The same row of the options opens a different screen by platform. Each pass opens the
    // options again, so both clicks start from the same place.
    for (const Case& c : {Case{"pc", keybindings::s_SceneName}, Case{"touch", accessibility::s_SceneName}}) {
        SCOPED_TRACE(c.platform);
        SetPlatform(c.platform);
        Open(options::s_SceneName);
        Click(MR::mr8(5));
        RunFrames(1);
        EXPECT_EQ(ActiveScene(), c.scene);
    }

    SetPlatform("pc");
    Open(keybindings::s_SceneName);
    Click(keybindings::ButtonRect(keybindings::Item::Accessibility));
    RunFrames(1);
    ASSERT_EQ(ActiveScene(), accessibility::s_SceneName);
    struct Row {
        accessibility::Row row;
        const char*        after;
    };
    // The rows are clicked in order and their effects add up: the text size appears twice because
    // each click moves it one step, first to 125 and then to 150.
    const Row rows[] = {{accessibility::Row::ReduceFlashes, "REDUCE FLASHES: ON"},
                        {accessibility::Row::TextSize, "TEXT SIZE: 125 %"},
                        {accessibility::Row::TextSize, "TEXT SIZE: 150 %"},
                        {accessibility::Row::Captions, "CAPTIONS: ON"},
                        {accessibility::Row::Thrust, "TOGGLE THRUST"}};
    for (const Row& r : rows) {
        Click(accessibility::RowRect(r.row));
        EXPECT_EQ(accessibility::Text(r.row), r.after);
    }
    EXPECT_TRUE(Accessibility::ReduceFlashes() && Accessibility::Captions() && Accessibility::ToggleThrust());
    // The preference holds the percentage itself, not the number of the step.
    EXPECT_EQ(engine::Prefs::GetInt(Accessibility::s_TextSize), 150);
    Key(KeyCode::UpArrow);  // the keyboard walks the rows too: from thrust up to the text size
    RunFrames(1);
    // The second step up lands on the text size, left at 150 by the clicks, so one Return takes it
    // round to 100.
    Key(KeyCode::UpArrow);
    Key(KeyCode::Return);
    EXPECT_EQ(Accessibility::TextSizePercent(), 100) << "150 steps round to 100";
    // Escape leads back to the bindings screen, from whose button this one was opened.
    Key(KeyCode::Escape);
    RunFrames(1);
    EXPECT_EQ(ActiveScene(), keybindings::s_SceneName);
}

}  // namespace
