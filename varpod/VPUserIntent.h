#pragma once

#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "varpod/VPBound.h"

#include <string>
#include <vector>

namespace engine::ui { class Button; class InputField; class Slider; class Toggle; }

// The intent side: components that write Varpods when the user acts. Signalling members set their
// target (VPM.UserIntent when none is set) to ValueToSet, or to their object's name when that is
// empty (VPSignal). Each acts on the UI element on its own object and listens to it only while active.
// Members that also follow a Varpod (toggle, slider, field) set their element without an echo: the
// elements notify only when their value really changes, so a value written back ends there.

// A click signals.
class VPUserIntentButton : public VPLifeCycle {
public:
    std::shared_ptr<Varpod> vpUI;
    std::string             ValueToSet;

protected:
    unsigned appliesAt() const override { return OnEvent; }
    std::vector<std::shared_ptr<Varpod>> Listened() const override { return {}; }
    void Listen() override;
    void Unlisten() override;

private:
    engine::Ref<engine::ui::Button> button_;
};

// The toggle turned on signals when SignalOnTrue, turned off when SignalOnFalse.
class VPUserIntentToggleSet : public VPLifeCycle {
public:
    std::shared_ptr<Varpod> vpUI;
    std::string             ValueToSet;
    bool SignalOnTrue  = true;
    bool SignalOnFalse = false;

protected:
    unsigned appliesAt() const override { return OnEvent; }
    std::vector<std::shared_ptr<Varpod>> Listened() const override { return {}; }
    void Listen() override;
    void Unlisten() override;

private:
    engine::Ref<engine::ui::Toggle> toggle_;
};

// The toggle and bValue follow each other; on activation the toggle takes bValue before listening.
class VPUserIntentToggle : public VPBound {
public:
    using VPBound::VPBound;

protected:
    unsigned appliesAt() const override { return OnEnableApply; }
    bool appliesBeforeListening() const override { return true; }
    void Gather() override;
    void Apply() override;
    void Listen() override;
    void Unlisten() override;

private:
    engine::Ref<engine::ui::Toggle> toggle_;
};

// The slider and the Varpod follow each other: iValue (the slider's value truncated toward zero)
// with ForceIntegers, else fValue. On activation the slider takes the Varpod before listening.
class VPUserIntentSlider : public VPBound {
public:
    using VPBound::VPBound;
    bool ForceIntegers = false;

protected:
    unsigned appliesAt() const override { return OnEnableApply; }
    bool appliesBeforeListening() const override { return true; }
    void Gather() override;
    void Apply() override;
    void Listen() override;
    void Unlisten() override;

private:
    engine::Ref<engine::ui::Slider> slider_;
};

// Each edit writes the field's text to varpodPayload; the end of editing writes it again, then
// signals VPUI (VPM.UserIntent when not set) with the text when SignalPayloadInsteadOfName, else with
// the object's name. A change of varpodPayload sets the field's text; on activation it listens first,
// then takes varpodPayload's text.
class VPUserIntentInputField : public VPLifeCycle {
public:
    std::shared_ptr<Varpod> VPUI;
    bool                    SignalPayloadInsteadOfName = false;
    std::shared_ptr<Varpod> varpodPayload;

protected:
    unsigned appliesAt() const override { return OnEnableApply; }
    std::vector<std::shared_ptr<Varpod>> Listened() const override { return {varpodPayload}; }
    void Gather() override;
    void Apply() override;
    void Listen() override;
    void Unlisten() override;

private:
    engine::Ref<engine::ui::InputField> field_;
};

// A click counts iValue up: i + 1 while that is below the limit (vpLimitValue's iValue when set,
// else LimitValue), back to 0 when it reaches it; a limit <= 0 counts without end.
class VPButtonIncrement : public VPBound {
public:
    using VPBound::VPBound;
    int                     LimitValue = 3;
    std::shared_ptr<Varpod> vpLimitValue;

protected:
    unsigned appliesAt() const override { return OnEvent; }
    std::vector<std::shared_ptr<Varpod>> Listened() const override { return {}; }
    void Listen() override;
    void Unlisten() override;

private:
    void Increment();
    engine::Ref<engine::ui::Button> button_;
};

// Clicks its own button when the intent Varpod (VPM.UserIntent when vpUI is not set) says
// ValueToWatchFor. A click that signals that same text again is not answered with another click,
// so a proxy on a button that signals its own watched text cannot recurse.
class VPButtonProxy : public VPLifeCycle {
public:
    std::shared_ptr<Varpod> vpUI;
    std::string             ValueToWatchFor;

protected:
    unsigned appliesAt() const override { return OnEvent; }
    std::vector<std::shared_ptr<Varpod>> Listened() const override;
    void Changed(Varpod& changed) override;

private:
    bool pressing_ = false;
};

// Each frame, the first of KeysToTrack that passes the Activity test acts (at most one a frame):
// with InvokeButtonOnClick it clicks the button on its object; otherwise it writes the key's name
// (Output instead when non-empty, the object's name with SendObjectName) to varpod, or to
// VPM.UserIntent when none is set.
class VPUserIntentKeyboard : public engine::Component {
public:
    enum KeyActivity { DOWN = 0, UP = 1, HOLD = 2 };

    std::shared_ptr<Varpod>      varpod;
    std::vector<engine::KeyCode> KeysToTrack{engine::KeyCode::Return, engine::KeyCode::Space};
    KeyActivity                  Activity = DOWN;
    std::string                  Output;
    bool                         InvokeButtonOnClick = false;  // true when added beside a button
    bool                         SendObjectName      = false;

    void OnCreate() override;
    void Update() override;
};

// fValue = 1 while a positive key is held, -1 while a negative one is (negative wins), else 0;
// written only when it differs, so listeners hear the changes alone.
class VPUserIntentKeyUpDown : public engine::Component {
public:
    std::shared_ptr<Varpod>      varpod;
    std::vector<engine::KeyCode> KeysToTrackPositive{engine::KeyCode::UpArrow};
    std::vector<engine::KeyCode> KeysToTrackNegative{engine::KeyCode::DownArrow};

    void Update() override;
};
