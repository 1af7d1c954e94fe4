#pragma once

#include "engine/core/Component.h"

// Keyboard and game-pad flying: turns from the horizontal axis (or, with directional steering on a
// television in the top-down view, turns toward where the stick points), thrust, fire and phase from
// the buttons. Every command is assigned, never accumulated.
class uibuttonPadraInput : public engine::Component {
public:
    static constexpr float DeadZone = 0.2f;
    static constexpr const char* s_Phaze = "Phaze";
    // The turn slows over the last few degrees of directional steering.
    static constexpr float SlowTurnDegrees   = 5.0f;
    static constexpr float OnTargetDegrees   = 0.1f;

    // The shortest signed turn from heading `from` to heading `to`, in (-180, 180].
    static float ShortestAngle(float from, float to);

    void Update() override;

private:
    static bool UsesRelativeSteering();
    static void SteerRelative(float x, float y);
    static void SteerDirectional(float x, float y);
    static void PadButtons();
    static void DesktopButtons();
};
