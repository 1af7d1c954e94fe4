#pragma once

#include <string>

// The player's accessibility choices, each in the persistent store under a key of its own (read on
// every call; the store keeps its values in memory). Writes do not flush the store.
class Accessibility {
public:
    static constexpr const char* s_ReduceFlashes = "AccessibilityReduceFlashesInt";
    static constexpr const char* s_TextSize      = "AccessibilityTextSizeInt";  // percent
    static constexpr const char* s_Captions      = "AccessibilityCaptionsInt";
    static constexpr const char* s_ToggleThrust  = "AccessibilityToggleThrustInt";

    static constexpr int TextSizes[] = {100, 125, 150};

    // Full-screen flashes become soft fades.
    static bool ReduceFlashes();
    static void SetReduceFlashes(bool on);

    // The interface's text size in percent: one of TextSizes (anything else stored reads as 100).
    static int   TextSizePercent();
    static void  SetTextSizePercent(int percent);  // a size outside TextSizes is ignored
    static float TextScale() { return static_cast<float>(TextSizePercent()) / 100.0f; }
    static bool  IsTextSize(int percent);
    static void  CycleTextSize();

    // Voice lines are shown as captions while they play.
    static bool Captions();
    static void SetCaptions(bool on);

    // A thrust press switches thrust on until the next press, instead of thrusting while held.
    static bool ToggleThrust();
    static void SetToggleThrust(bool on);
};
