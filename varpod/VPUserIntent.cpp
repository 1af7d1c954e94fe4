/*
 * Turns clicks, edits and key states into Varpod writes, and carries Varpod changes back to
 * toggles, sliders and input fields. Listen registers callbacks on the UI element with this as the
 * owner, and Unlisten removes them by that same owner, so other listeners on the element stay. The
 * element is kept in a Ref and checked at each use. The keyboard members register nothing and poll
 * the input in Update.
 */
#include "varpod/VPUserIntent.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <cmath>

void VPUserIntentButton::Listen() {
    button_ = GetComponent<engine::ui::Button>();
    if (auto* b = button_.Get()) b->onClick.Add(this, [this] { VPSignal(vpUI, ValueToSet, *GetObject()); });
}

void VPUserIntentButton::Unlisten() {
    if (auto* b = button_.Get()) b->onClick.Remove(this);
}

void VPUserIntentToggleSet::Listen() {
    toggle_ = GetComponent<engine::ui::Toggle>();
    if (auto* t = toggle_.Get())
        t->onValueChanged.Add(this, [this](bool on) {
            // The new state picks the flag to test: with the defaults, turning on signals and
            // turning off is silent.
            if (on ? SignalOnTrue : SignalOnFalse) VPSignal(vpUI, ValueToSet, *GetObject());
        });
}

void VPUserIntentToggleSet::Unlisten() {
    if (auto* t = toggle_.Get()) t->onValueChanged.Remove(this);
}

void VPUserIntentToggle::Gather() { toggle_ = GetComponent<engine::ui::Toggle>(); }

void VPUserIntentToggle::Apply() {
    if (auto* t = toggle_.Get(); t && varpod) t->SetIsOn(varpod->bValue());
}

void VPUserIntentToggle::Listen() {
    if (auto* t = toggle_.Get())
        t->onValueChanged.Add(this, [this](bool on) {
            if (varpod) varpod->SetbValue(on);
        });
}

void VPUserIntentToggle::Unlisten() {
    if (auto* t = toggle_.Get()) t->onValueChanged.Remove(this);
}

void VPUserIntentSlider::Gather() { slider_ = GetComponent<engine::ui::Slider>(); }

void VPUserIntentSlider::Apply() {
    // With ForceIntegers, a text that does not parse as an integer puts the slider at 0.
    if (auto* s = slider_.Get(); s && varpod) s->SetValue(ForceIntegers ? static_cast<float>(varpod->iValue()) : varpod->fValue());
}

void VPUserIntentSlider::Listen() {
    if (auto* s = slider_.Get())
        s->onValueChanged.Add(this, [this](float v) {
            if (!varpod) return;
            // 2.9 stores 2 and -2.9 stores -2. Storing notifies, so Apply can then move the slider
            // onto the whole number.
            if (ForceIntegers) varpod->SetiValue(static_cast<int>(std::trunc(v)));
            else varpod->SetfValue(v);
        });
}

void VPUserIntentSlider::Unlisten() {
    if (auto* s = slider_.Get()) s->onValueChanged.Remove(this);
}

void VPUserIntentInputField::Gather() { field_ = GetComponent<engine::ui::InputField>(); }

void VPUserIntentInputField::Apply() {
    if (auto* f = field_.Get(); f && varpodPayload) f->SetText(varpodPayload->Value());
}

void VPUserIntentInputField::Listen() {
    auto* f = field_.Get();
    if (!f) return;  // no input field on the object (yet): nothing to listen to
    f->onValueChanged.Add(this, [this](const std::string& text) {
        if (varpodPayload) varpodPayload->SetValue(text);
    });
    f->onEndEdit.Add(this, [this](const std::string& text) {
        // The payload is written before the signal, so whoever reacts to VPUI already reads the
        // final text from varpodPayload.
        if (varpodPayload) varpodPayload->SetValue(text);
        VPIntentTarget(VPUI)->SetValue(SignalPayloadInsteadOfName ? text : GetObject()->name());
    });
}

void VPUserIntentInputField::Unlisten() {
    if (auto* f = field_.Get()) {
        f->onValueChanged.Remove(this);
        f->onEndEdit.Remove(this);
    }
}

void VPButtonIncrement::Listen() {
    button_ = GetComponent<engine::ui::Button>();
    if (auto* b = button_.Get()) b->onClick.Add(this, [this] { Increment(); });
}

void VPButtonIncrement::Unlisten() {
    if (auto* b = button_.Get()) b->onClick.Remove(this);
}

void VPButtonIncrement::Increment() {
    if (!varpod) return;
    const int i = varpod->iValue();
    // Read at each click, so a changed vpLimitValue counts from the next click on.
    const int limit = vpLimitValue ? vpLimitValue->iValue() : LimitValue;
    // With limit 3 the clicks give 1, 2, 0, 1. A value already past the limit, such as 7, also
    // goes back to 0.
    varpod->SetiValue(i + 1 < limit || limit <= 0 ? i + 1 : 0);
}

std::vector<std::shared_ptr<Varpod>> VPButtonProxy::Listened() const { return {VPIntentTarget(vpUI)}; }

void VPButtonProxy::Changed(Varpod& changed) {
    // SetValue notifies even when the text stays the same, so a click that signals the watched
    // text calls this again while Press is still running; pressing_ ends it there.
    if (pressing_ || changed.Value() != ValueToWatchFor) return;
    auto* button = GetComponent<engine::ui::Button>();
    if (!button) return;  // a proxy on an object without a button has nothing to press
    pressing_ = true;
    button->Press();
    pressing_ = false;
}

namespace {
bool Passes(engine::KeyCode key, VPUserIntentKeyboard::KeyActivity activity) {
    switch (activity) {
    case VPUserIntentKeyboard::DOWN: return engine::Input::GetKeyDown(key);
    case VPUserIntentKeyboard::UP:   return engine::Input::GetKeyUp(key);
    case VPUserIntentKeyboard::HOLD: return engine::Input::GetKey(key);
    }
    // Reached only when activity holds a number that is none of the enumerators.
    return false;
}

bool AnyHeld(const std::vector<engine::KeyCode>& keys) {
    for (engine::KeyCode key : keys)
        if (engine::Input::GetKey(key)) return true;
    return false;
}
}  // namespace

// Sets only the starting value: Update reads the flag each time, so it can be changed afterwards,
// and a button added later does not turn it on.
void VPUserIntentKeyboard::OnCreate() { InvokeButtonOnClick = GetComponent<engine::ui::Button>() != nullptr; }

void VPUserIntentKeyboard::Update() {
    for (engine::KeyCode key : KeysToTrack) {
        if (!Passes(key, Activity)) continue;
        if (InvokeButtonOnClick) {
            if (auto* button = GetComponent<engine::ui::Button>()) button->Press();
            // The key is used up even when no button is found; it does not fall through to the
            // Varpod write below.
            return;
        }
        std::string text = engine::KeyCodeName(key);
        // Later assignments win: SendObjectName beats Output, which beats the key's name.
        if (!Output.empty()) text = Output;
        if (SendObjectName) text = GetObject()->name();
        VPIntentTarget(varpod)->SetValue(text);
        return;
    }
}

void VPUserIntentKeyUpDown::Update() {
    if (!varpod) return;
    const float x = AnyHeld(KeysToTrackNegative) ? -1.0f : AnyHeld(KeysToTrackPositive) ? 1.0f : 0.0f;
    // A held key is written once: the next frame finds the value already stored and does not
    // notify again.
    varpod->SetfValueIfDifferent(x);
}
