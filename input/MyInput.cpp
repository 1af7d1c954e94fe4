/*
 * Turns raw axis levels into thresholded buttons, one-frame edges and repeating cursor steps.
 * Edges compare the level now with the Prev fields, which LateUpdate overwrites with this frame's
 * values, so they must be asked before that step runs. Held directions are timed in the same step.
 */
#include "input/MyInput.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "game/STATE.h"
#include "settings/PersistentSingleton.h"
#include "settings/configure.h"

#include <cmath>

MyInput& MyInput::Instance() { return PersistentSingleton<MyInput>::Get(s_ObjectName); }

// The absolute value makes a push to either end of the axis count.
bool MyInput::Beyond(const char* axis, float threshold) { return std::fabs(engine::Input::GetAxisRaw(axis)) > threshold; }

bool MyInput::PadButton(const char* axis) { return configure::Instance().TV && Beyond(axis, Threshold); }

float MyInput::AxisX1() const { return engine::Input::GetAxisRaw(s_AxisX1); }
float MyInput::AxisY1() const { return engine::Input::GetAxisRaw(s_AxisY1); }
float MyInput::AxisX2() const { return engine::Input::GetAxisRaw(s_AxisX2); }
float MyInput::AxisY2() const { return engine::Input::GetAxisRaw(s_AxisY2); }
bool  MyInput::Button1() const { return PadButton(s_Button1); }
bool  MyInput::Button2() const { return PadButton(s_Button2); }
bool  MyInput::Button3() const { return PadButton(s_Button3); }
bool  MyInput::Button4() const { return PadButton(s_Button4); }
// Unlike the four buttons, the triggers are read on every device, not only with the TV flag set.
bool  MyInput::TriggerLeft() const { return Beyond(s_TriggerLeft, TriggerThreshold); }
bool  MyInput::TriggerRight() const { return Beyond(s_TriggerRight, TriggerThreshold); }

// On pads where Submit and Fire1 (or Cancel and Fire2) share a button, that button is not an escape.
bool MyInput::ButtonEscape() const {
    if (!configure::Instance().TV) return false;
    if (ButtonStart()) return true;
    const float cancel = std::fabs(engine::Input::GetAxisRaw(s_Pause1));
    const float fire2  = std::fabs(engine::Input::GetAxisRaw(s_Pause2NOT));
    // Fire2 blocks Cancel only during actual play. With both at 1 the result is false in a game
    // but true in a menu.
    return cancel > Threshold && (!STATE::IsInActualGame || fire2 < Threshold);
}

bool MyInput::ButtonStart() const {
    if (!configure::Instance().TV) return false;
    // Here Fire1 blocks Submit everywhere, in menus too.
    return std::fabs(engine::Input::GetAxisRaw(s_Submit1)) > Threshold &&
           std::fabs(engine::Input::GetAxisRaw(s_Submit2NOT)) < Threshold;
}

bool MyInput::EscapeButtonDown() const {
    return engine::Input::GetKeyDown(engine::KeyCode::Escape) || ButtonEscapeDown();
}

bool MyInput::AcceptButtonDown() const {
    return engine::Input::GetKeyDown(engine::KeyCode::Return) || (Button1() && !PrevButton1 && configure::Instance().TV);
}

bool MyInput::PadUnplugged() const { return engine::Input::padCount() < prevPadCount_; }

bool MyInput::Pushed(Direction direction, float x, float y) {
    switch (direction) {
    case Up: return y > Threshold;
    case Down: return y < -Threshold;
    case Left: return x < -Threshold;
    case Right: return x > Threshold;
    case DirectionCount: break;
    }
    return false;
}

// A step is due when the held time passes RepeatDelay + k * RepeatInterval during this frame.
bool MyInput::Repeats(Direction direction) const {
    // The direction must be pushed in both frames, so the frame of the edge gives false and the
    // cursor takes a single step there.
    if (!Pushed(direction, AxisX1(), AxisY1()) || !Pushed(direction, PrevX1, PrevY1)) return false;
    const float before = heldFor_[direction];
    const float now    = before + engine::Time::UnscaledDeltaTime();
    if (now < RepeatDelay) return false;
    if (before < RepeatDelay) return true;
    // With a delay of 0.5 and an interval of 0.1, going from 0.58 to 0.61 moves the floor from 0
    // to 1, so a step is due. A long frame that crosses several intervals still gives one step.
    return std::floor((now - RepeatDelay) / RepeatInterval) > std::floor((before - RepeatDelay) / RepeatInterval);
}

void MyInput::AgeRepeats(const Remembered& now) {
    for (int d = 0; d < DirectionCount; ++d) {
        const auto direction = static_cast<Direction>(d);
        const bool held      = Pushed(direction, now.x1, now.y1) && Pushed(direction, PrevX1, PrevY1);
        // Adds nothing in the first frame of a push, since the previous frame was not pushed;
        // letting go resets the time to zero.
        heldFor_[d]          = held ? heldFor_[d] + engine::Time::UnscaledDeltaTime() : 0.0f;
    }
}

MyInput::Remembered MyInput::Sample() const {
    return {Button1(), Button2(), Button3(), Button4(), ButtonEscape(), AxisX1(), AxisY1()};
}

void MyInput::Remember(const Remembered& values) {
    PrevButton1      = values.button1;
    PrevButton2      = values.button2;
    PrevButton3      = values.button3;
    PrevButton4      = values.button4;
    PrevButtonEscape = values.escape;
    PrevX1           = values.x1;
    PrevY1           = values.y1;
}

void MyInput::OnCreate() {
    createdFrame_ = engine::Time::FrameCount();
    atCreation_   = Sample();
    prevPadCount_ = engine::Input::padCount();
}

void MyInput::Start() {
    // When Start comes in a later frame than creation, the sample taken then becomes the previous
    // frame, so a button held since creation is not seen as a new press.
    if (engine::Time::FrameCount() > createdFrame_) Remember(atCreation_);
}

void MyInput::LateUpdate() {
    const Remembered now = Sample();
    // Must come before Remember, because it reads PrevX1 and PrevY1 as the previous frame; the
    // other way round, the first frame of a push would already count as held.
    AgeRepeats(now);
    Remember(now);
    prevPadCount_ = engine::Input::padCount();
}
