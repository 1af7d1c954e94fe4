#pragma once

#include "input/BindingTable.h"

#include "engine/core/Component.h"

// Keyboard and game-pad flying: turns from the bound keys and the left stick (or, with directional
// steering on a television in the top-down view, turns toward where the stick points), thrust, fire
// and phase from the bound keys and buttons (Bindings). Every command is assigned, never accumulated.
class uibuttonPadraInput : public engine::Component {
public:
    static constexpr float DeadZone = 0.2f;
    static constexpr const char* s_Phaze  = "Phaze";
    static constexpr const char* s_StickX = "LeftStickX";  // the left stick alone, defined on first use
    static constexpr const char* s_StickY = "LeftStickY";
    // The turn slows over the last few degrees of directional steering.
    static constexpr float SlowTurnDegrees   = 5.0f;
    static constexpr float OnTargetDegrees   = 0.1f;

    // The shortest signed turn from heading `from` to heading `to`, in (-180, 180].
    static float ShortestAngle(float from, float to);

    void Update() override;

private:
    using Action = BindingTable::Action;
    static bool  UsesRelativeSteering();
    static float Stick(const char* axis, int padAxis);
    void         SteerRelative();
    static void  SteerDirectional(float x, float y);
    static bool  ThrustKeyHeld(bool directional);
    void         Buttons(bool directional);
    void         Thrust();

    bool thrustHeld_    = false;  // asked for in this frame
    bool thrustWasHeld_ = false;
    bool thrustOn_      = false;  // what is commanded: held, or latched by a toggle
};
