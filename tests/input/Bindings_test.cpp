/*
 * Checks key bindings in two layers: the table on its own, then the shared Bindings object
 * steering a running game. The table tests start from a fresh set of defaults and compare whole
 * key lists, so the order of keys counts. The play tests script key presses for coming frames, run
 * those frames and look at what the ship, the menus' keys or the pause did. Choose writes to the
 * preferences and survives an engine restart, while Override changes only the running table. Input
 * has to be scripted before the frames that are meant to see it are run.
 */
#include "menus/OptionScreensFixture.h"

#include "game/CounterSet.h"
#include "game/GameEvents.h"
#include "game/InteractionManager.h"
#include "game/PlayerController1.h"
#include "game/STATE.h"
#include "input/BindingTable.h"
#include "input/Bindings.h"
#include "input/DisplayKeyboardHelp.h"
#include "menus/initgame.h"
#include "menus/playing_micro.h"
#include "settings/Accessibility.h"

#include "engine/input/Input.h"
#include "engine/input/PadButton.h"
#include "engine/prefs/Prefs.h"

#include <glm/geometric.hpp>

using engine::KeyCode;
using engine::PadButton;
using engine::PadButtonKey;
using Action = BindingTable::Action;
using Device = BindingTable::Device;
using Keys   = BindingTable::Keys;

namespace {

// ---- the table ----

TEST(BindingTableTest, TakingAKeyOfTheSameGroupSwapsItAcrossOtherGroupsItIsShared) {
    // One row binds one key on a fresh default table, then looks at the action that was bound and
    // at one other action that might have lost a key.
    struct Case {
        const char* what;
        Action      action;
        KeyCode     key;
        Keys        actionAfter;
        Action      other;
        Keys        otherAfter;
        bool        swapped;
    };
    const Case cases[] = {
        {"a free key replaces the action's keys", Action::Thrust, KeyCode::W, {KeyCode::W}, Action::Fire,
         {KeyCode::LeftControl, KeyCode::RightControl}, false},
        {"fire's key to thrust: fire takes thrust's keys", Action::Thrust, KeyCode::LeftControl,
         {KeyCode::LeftControl}, Action::Fire, {KeyCode::RightControl, KeyCode::UpArrow, KeyCode::Space}, true},
        {"turn left takes turn right's key and hands over its own", Action::TurnLeft, KeyCode::RightArrow,
         {KeyCode::RightArrow}, Action::TurnRight, {KeyCode::LeftArrow}, true},
        {"a key of its own: nothing else moves", Action::Thrust, KeyCode::Space, {KeyCode::Space}, Action::Phase,
         {KeyCode::Tab}, false},
        {"flying and the menus may share a key", Action::Back, KeyCode::Tab, {KeyCode::Tab}, Action::Phase,
         {KeyCode::Tab}, false},
        {"pause and back both have Escape; the menus swap among themselves", Action::Accept, KeyCode::Escape,
         {KeyCode::Escape}, Action::Back, {KeyCode::Return}, true},
        {"a pad button leaves the keyboard keys alone", Action::Fire, PadButtonKey(PadButton::Y), {PadButtonKey(PadButton::Y)},
         Action::Thrust, {PadButtonKey(PadButton::DPadUp), PadButtonKey(PadButton::A), PadButtonKey(PadButton::B),
                          PadButtonKey(PadButton::X)}, true},
    };
    // Traced for the second row: Thrust takes LeftControl, so its list becomes that key alone.
    // Fire keeps RightControl and has Thrust's old UpArrow and Space appended, and Bind returns
    // Fire as the action it swapped with.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BindingTable t = BindingTable::Defaults(false);
        const std::optional<Action> swapped = t.Bind(c.action, c.key);
        // The device follows from the key, so the pad row compares pad lists and the others
        // compare keyboard lists.
        const Device device = BindingTable::DeviceOf(c.key);
        EXPECT_EQ(t.Get(c.action, device), c.actionAfter);
        EXPECT_EQ(t.Get(c.other, device), c.otherAfter);
        EXPECT_EQ(swapped.has_value(), c.swapped);
        // Reading an empty optional is undefined, so the partner is compared only in rows that
        // expect a swap.
        if (c.swapped) {
            EXPECT_EQ(*swapped, c.other);
        }
        if (device == Device::Pad) {
            EXPECT_TRUE(t.IsDefault(c.action, Device::Keyboard, false));
        }
    }
}

TEST(BindingTableTest, StoredTextReadsBackAndRejectsUnknownKeys) {
    // The empty list is a case of its own: an action with no keys must survive being written and
    // read back.
    const Keys lists[] = {{KeyCode::W}, {KeyCode::UpArrow, KeyCode::Space}, {}, {PadButtonKey(PadButton::DPadLeft)}};
    for (const Keys& keys : lists) {
        // Starting from Q shows that a successful read replaces the old contents rather than
        // adding to them.
        Keys back{KeyCode::Q};
        ASSERT_TRUE(BindingTable::FromText(BindingTable::ToText(keys), back)) << BindingTable::ToText(keys);
        EXPECT_EQ(back, keys);
    }
    // A rejected text must leave the output as it was. "W Wobble" is the telling case: its first
    // word is a valid key, yet W must not reach the list.
    Keys untouched{KeyCode::Q};
    for (const char* bad : {"", "Wobble", "W Wobble", "w"}) {
        EXPECT_FALSE(BindingTable::FromText(bad, untouched)) << bad;
        EXPECT_EQ(untouched, Keys{KeyCode::Q});
    }
    EXPECT_EQ(BindingTable::ParseKey("PadX"), PadButtonKey(PadButton::X));
    EXPECT_EQ(BindingTable::ParseKey("W"), KeyCode::W);
    // Key names are case sensitive, and a name that is not known gives None.
    EXPECT_EQ(BindingTable::ParseKey("w"), KeyCode::None);
    EXPECT_EQ(BindingTable::KeyLabel(KeyCode::LeftControl), "L-CTRL");
    EXPECT_EQ(BindingTable::KeyLabel(PadButtonKey(PadButton::DPadUp)), "PAD DPADUP");
    EXPECT_EQ(BindingTable::KeyLabel(KeyCode::Alpha7), "7");
}

// ---- in play ----

class BindingsPlayTest : public OptionScreensTest {
protected:
    // The ASSERTs return from this method only, so a caller that goes on to use the ship has to
    // ask HasFatalFailure first.
    void StartGame() {
        LoadScene(initgame::s_SceneName);
        RunFrames(3);
        ASSERT_EQ(ActiveScene(), playing_micro::s_SceneName);
        for (int f = 0; f < 600 && !STATE::pc1().Get(); ++f) RunFrames(1);  // the ship arrives
        ASSERT_NE(STATE::pc1().Get(), nullptr);
    }

    // Frames with the rocks, saucers and bombs taken away as they come: nothing ends the ship's flight.
    void RunClear(int frames) {
        // The lists are emptied before each frame, because a frame can add new objects. A list may
        // itself be null before its first use, and so may an entry in it.
        for (int f = 0; f < frames; ++f) {
            for (auto* list : {&InteractionManager::asteroids(), &InteractionManager::aliens(), &InteractionManager::bombs()})
                if (*list)
                    for (const auto& ref : **list)
                        if (ref) engine::Destroy(ref.Get());
            RunFrames(1);
        }
    }

    // A length cannot be negative, so -1 marks that there is no ship.
    float Speed() const { return STATE::pc1().Get() ? glm::length(STATE::pc1().Get()->velocity) : -1.0f; }

    // The ship's speed after holding `key` for half a second of a fresh game.
    float SpeedAfterHolding(KeyCode key) {
        StartGame();
        if (HasFatalFailure()) return -1.0f;
        // Hold only scripts the key for the next 30 frames; RunClear then plays exactly those, so
        // the speed is taken as the hold ends.
        Hold(key, 30);
        RunClear(30);
        return Speed();
    }
};

TEST_F(BindingsPlayTest, ThrustRemappedFliesWithTheNewKeyNotTheOldAndTheChoiceIsStoredUntilReset) {
    EXPECT_GT(SpeedAfterHolding(KeyCode::Space), 1.0f) << "the default key flies";

    EXPECT_EQ(Bindings::Instance().Choose(Action::Thrust, KeyCode::W), "");
    EXPECT_EQ(engine::Prefs::GetString(Bindings::StoreKey(Action::Thrust, Device::Keyboard)), "W");
    RestartEngine();  // the choice comes back from the store
    EXPECT_EQ(Bindings::Instance().Table().Get(Action::Thrust, Device::Keyboard), Keys{KeyCode::W});
    EXPECT_GT(SpeedAfterHolding(KeyCode::W), 1.0f) << "the chosen key flies";
    EXPECT_LT(SpeedAfterHolding(KeyCode::Space), 0.01f) << "the old key no longer flies";
    // UpArrow was Thrust's other default key. A choice replaces the whole list, so both old keys
    // must stop working.
    EXPECT_LT(SpeedAfterHolding(KeyCode::UpArrow), 0.01f);

    // Resetting removes the stored entry instead of writing the default keys as text.
    Bindings::Instance().ResetToDefaults();
    EXPECT_FALSE(engine::Prefs::HasKey(Bindings::StoreKey(Action::Thrust, Device::Keyboard)));
    EXPECT_TRUE(Bindings::Instance().AllDefault());
    EXPECT_GT(SpeedAfterHolding(KeyCode::Space), 1.0f) << "reset: the default key flies again";
    EXPECT_LT(SpeedAfterHolding(KeyCode::W), 0.01f);
}

TEST_F(BindingsPlayTest, TheKeyboardHelpNamesTheChosenKeys) {
    EXPECT_EQ(DisplayKeyboardHelp::HelpText(), DisplayKeyboardHelp::s_HelpText);
    Bindings::Instance().Override(Action::Thrust, KeyCode::W);
    // Only Thrust's label differs from the default text, as W belonged to no other flying action.
    EXPECT_EQ(DisplayKeyboardHelp::HelpText(),
              "[LEFT] / [RIGHT] to rotate ship, [W] to thrust - [L-CTRL] fires weapon, [TAB] to Phase");

    RegisterInputHooks();
    EXPECT_EQ(STATE::s_PauseButtonTextString(), "press ESC to pause\npress TAB to phase") << "the defaults, as ever";
    Bindings::Instance().Override(Action::Pause, KeyCode::P);
    Bindings::Instance().Override(Action::Phase, KeyCode::Q);
    EXPECT_EQ(STATE::s_PauseButtonTextString(), "press P to pause\npress Q to phase");
}

TEST_F(BindingsPlayTest, ASwapIsStoredForBothActionsAndNamedInTheMessage) {
    // Phase owned only Tab, so it receives Fire's whole former list. The message names just the
    // first of those keys, while the store holds both, separated by a space.
    const std::string message = Bindings::Instance().Choose(Action::Fire, KeyCode::Tab);
    EXPECT_EQ(message, "TAB WAS PHASE OUT: PHASE OUT IS NOW L-CTRL");
    EXPECT_EQ(engine::Prefs::GetString(Bindings::StoreKey(Action::Fire, Device::Keyboard)), "Tab");
    EXPECT_EQ(engine::Prefs::GetString(Bindings::StoreKey(Action::Phase, Device::Keyboard)), "LeftControl RightControl");
    StartGame();
    // Clears commands left from starting the game, so that a set fire command can only come from
    // the Tab press.
    STATE::ZeroPlayerInputs(true);
    Press(KeyCode::Tab);
    RunFrames(1);
    // Either sign will do: the shot has been counted, or the command is still set after the frame.
    EXPECT_TRUE(STATE::cs_thisgame().shots_fired > 0 || STATE::CommandedFire1) << "Tab fires now";
}

TEST_F(BindingsPlayTest, ToggledThrustStaysOnAfterAPressUntilTheNextPress) {
    struct Case {
        bool  toggle;
        bool  flyingAfterOnePress;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.toggle ? "toggle" : "hold");
        Accessibility::SetToggleThrust(c.toggle);
        StartGame();
        Press(KeyCode::Space);
        // The key is down for one frame only; over the following 180 frames a held thrust would
        // have ended, and a toggled one keeps accelerating the ship.
        RunClear(180);
        const float speed = Speed();
        EXPECT_EQ(speed > 5.0f, c.flyingAfterOnePress) << speed;
        if (!c.toggle) continue;
        Press(KeyCode::Space);
        RunClear(240);
        // The limit is relative to the first speed because the ship coasts after the thrust ends
        // and need not be at rest after 240 frames.
        EXPECT_LT(Speed(), 0.5f * speed) << "the second press stops the thrust";
    }
}

TEST_F(BindingsPlayTest, KeysChosenForTheMenusActAsReturnAndEscapeOutsidePlayOnly) {
    // Space is also a thrust key. The menus and flying are separate groups, so both may have it
    // and no swap takes place.
    Bindings::Instance().Choose(Action::Accept, KeyCode::Space);
    Bindings::Instance().Choose(Action::Back, KeyCode::Backspace);
    RunFrames(1);
    Press(KeyCode::Space);
    RunFrames(1);
    EXPECT_TRUE(engine::Input::GetKey(KeyCode::Return)) << "in a menu, Space accepts";
    Press(KeyCode::Backspace);
    RunFrames(1);
    EXPECT_TRUE(engine::Input::GetKey(KeyCode::Escape));
    // Translate goes the opposite way to the check above: from the standard key to the one that
    // must be pressed for it.
    EXPECT_EQ(Bindings::Instance().Translate(KeyCode::Return), KeyCode::Space) << "the pilot presses the chosen key";

    StartGame();
    RunFrames(1);
    Press(KeyCode::Space);
    RunFrames(1);
    EXPECT_FALSE(engine::Input::GetKey(KeyCode::Return)) << "in play, Space only thrusts";
}

TEST_F(BindingsPlayTest, PauseFollowsItsKey) {
    StartGame();
    // Set while the game is running, so the new key has to work without a reload.
    Bindings::Instance().Override(Action::Pause, KeyCode::P);
    RunSeconds(1.0f);  // past the pause sensor's lockout
    Key(KeyCode::Escape);
    EXPECT_TRUE(STATE::IsRunning()) << "Escape no longer pauses";
    Key(KeyCode::P);
    EXPECT_FALSE(STATE::IsRunning());
    EXPECT_FALSE(engine::Prefs::HasKey(Bindings::StoreKey(Action::Pause, Device::Keyboard))) << "a run's binding is not stored";
}

}  // namespace
