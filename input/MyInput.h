#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

// One reader of the engine's named input axes for menus and play: raw levels, thresholded buttons
// (game-pad buttons count on television devices only) and one-frame edges. After the frame's movement
// it remembers this frame's values, so an edge asked during a frame compares with the previous frame.
class MyInput : public engine::Component {
public:
    static constexpr const char* s_AxisX1       = "Horizontal";
    static constexpr const char* s_AxisY1       = "Vertical";
    static constexpr const char* s_AxisX2       = "Joy3";
    static constexpr const char* s_AxisY2       = "Joy4";
    static constexpr const char* s_Button1      = "Fire1";
    static constexpr const char* s_Button2      = "Fire2";
    static constexpr const char* s_Button3      = "Fire3";
    static constexpr const char* s_Button4      = "Jump";
    static constexpr const char* s_Submit2NOT   = s_Button1;
    static constexpr const char* s_Pause2NOT    = s_Button2;
    static constexpr const char* s_TriggerLeft  = "Joy7";
    static constexpr const char* s_TriggerRight = "Joy8";
    static constexpr const char* s_Submit1      = "Submit";
    static constexpr const char* s_Pause1       = "Cancel";
    static constexpr const char* s_ObjectName   = "MyInput";

    static constexpr float Threshold        = 0.5f;
    static constexpr float TriggerThreshold = 0.1f;
    // Seconds a direction is held before it repeats, then between repeats: as the retained UI's
    // navigation, so every menu's cursor walks alike.
    static constexpr float RepeatDelay      = engine::ui::EventSystem::repeatDelay;
    static constexpr float RepeatInterval   = engine::ui::EventSystem::repeatInterval;

    bool  PrevButton1      = false;
    bool  PrevButton2      = false;
    bool  PrevButton3      = false;
    bool  PrevButton4      = false;
    bool  PrevButtonEscape = false;
    float PrevX1           = 0.0f;
    float PrevY1           = 0.0f;

    // The singleton, made on first use on a persistent object; an engine must be running.
    static MyInput& Instance();

    // Levels
    float AxisX1() const;
    float AxisY1() const;
    float AxisX2() const;
    float AxisY2() const;
    bool  Button1() const;
    bool  Button2() const;
    bool  Button3() const;
    bool  Button4() const;
    bool  ButtonEscape() const;
    bool  ButtonStart() const;  // the Start (Submit) source of ButtonEscape alone
    bool  TriggerLeft() const;
    bool  TriggerRight() const;

    // Edges: true in the one frame of the change
    bool Button1Down() const { return Button1() && !PrevButton1; }
    bool Button2Down() const { return Button2() && !PrevButton2; }
    bool Button3Down() const { return Button3() && !PrevButton3; }
    bool Button4Down() const { return Button4() && !PrevButton4; }
    bool ButtonEscapeDown() const { return ButtonEscape() && !PrevButtonEscape; }
    bool EscapeButtonDown() const;
    bool AcceptButtonDown() const;
    bool AxisX1GoRight() const { return AxisX1() > Threshold && PrevX1 <= Threshold; }
    bool AxisX1GoLeft() const { return AxisX1() < -Threshold && PrevX1 >= -Threshold; }
    bool AxisY1GoUp() const { return AxisY1() > Threshold && PrevY1 <= Threshold; }
    bool AxisY1GoDown() const { return AxisY1() < -Threshold && PrevY1 >= -Threshold; }

    // Cursor steps for menus: the direction's edge above, then, while it stays held, one more step
    // after RepeatDelay and one every RepeatInterval after that. Real time, so they repeat while
    // the game clock is stopped (the pause overlay) too.
    bool CursorUp() const { return AxisY1GoUp() || Repeats(Up); }
    bool CursorDown() const { return AxisY1GoDown() || Repeats(Down); }
    bool CursorLeft() const { return AxisX1GoLeft() || Repeats(Left); }
    bool CursorRight() const { return AxisX1GoRight() || Repeats(Right); }

    // Fewer game pads are connected than in the previous frame.
    bool PadUnplugged() const;


    void OnCreate() override;
    void Start() override;
    void LateUpdate() override;

private:
    enum Direction { Up, Down, Left, Right, DirectionCount };
    struct Remembered {
        bool  button1 = false, button2 = false, button3 = false, button4 = false, escape = false;
        float x1 = 0.0f, y1 = 0.0f;
    };
    static bool PadButton(const char* axis);
    static bool Beyond(const char* axis, float threshold);
    Remembered Sample() const;
    void       Remember(const Remembered& values);
    static bool Pushed(Direction direction, float x, float y);
    bool       Repeats(Direction direction) const;
    void       AgeRepeats(const Remembered& now);

    float heldFor_[DirectionCount] = {};  // seconds since the direction went down, as of the previous frame
    int   prevPadCount_            = 0;

    // A reader made during a frame misses that frame's after-movement step; what it saw then stands in.
    long       createdFrame_ = 0;
    Remembered atCreation_;
};
