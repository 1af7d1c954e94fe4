#pragma once

#include "engine/gui/Rect.h"

// Screen rectangles for the immediate-mode screens, in GUI pixels (origin top left, y down). Everything
// is a fraction of the screen, read afresh at every call so layouts follow rotations and resizes. In
// landscape a portrait-shaped central panel, PANELASPECT of the screen height wide, keeps menus looking
// the same in both orientations.
class MR {
public:
    static constexpr float PANELASPECT = 0.7f;

    static bool  LS();       // landscape: wider than tall
    static float FX() { return 0.0f; }
    static float MINAXIS();  // the shorter side
    static float W();        // panel width
    static float X();        // panel left edge (the panel is centred)
    static float TOP() { return 0.0f; }
    static float Y();        // top of the usable area
    static float FW();       // screen width
    static float H();        // usable height

    // One of eight centred 4:1 menu rows; negative n counts from the bottom (-1 is row 7).
    static engine::Rect mr8(int n);
    // Fractions of the full screen.
    static engine::Rect FR(float fx, float fy, float fw, float fh);
    // Fractions of the central panel horizontally and of the screen vertically.
    static engine::Rect SR(float fx, float fy, float fw, float fh);
    static engine::Rect SRS(float fx, float fy, float fw, float fh) { return SR(fx, fy, fw, fh); }

    static float ScreenWidth();   // Sw
    static float ScreenHeight();  // Sh

private:
    static constexpr float topMarginFraction = 0.0f;
    static constexpr int   menuRows          = 8;
    static constexpr float rowsOnScreen      = 9.0f;
};
