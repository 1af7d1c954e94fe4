/*
 * Turns fractions into pixel rectangles from the screen size that Platform reports at the moment
 * of the call. Nothing is cached, so a rectangle kept across a resize goes stale.
 */
#include "presentation/MR.h"

#include "engine/platform/Platform.h"

#include <algorithm>

float MR::ScreenWidth() { return static_cast<float>(engine::Platform::Get().ScreenWidth()); }
float MR::ScreenHeight() { return static_cast<float>(engine::Platform::Get().ScreenHeight()); }

bool  MR::LS() { return ScreenWidth() > ScreenHeight(); }
float MR::MINAXIS() { return std::min(ScreenWidth(), ScreenHeight()); }
// At 1920 by 1080 the panel is 756 wide and X() is 582; a square screen counts as portrait and
// uses its full width.
float MR::W() { return ScreenHeight() >= ScreenWidth() ? ScreenWidth() : ScreenHeight() * PANELASPECT; }
float MR::X() { return (ScreenWidth() - W()) * 0.5f; }
float MR::Y() { return ScreenHeight() * topMarginFraction; }
float MR::FW() { return ScreenWidth(); }
float MR::H() { return ScreenHeight() - ScreenHeight() * topMarginFraction; }

engine::Rect MR::mr8(int n) {
    const float h = H() / rowsOnScreen;
    // The remainder keeps the dividend's sign, so rows far below -8 land above the screen.
    const int   m = (n < 0 ? n + menuRows : n) % menuRows;
    // Nine row heights hold eight rows, leaving half a row free at each end: with H() at 900, row
    // 0 starts at 50 and row 7 ends at 850.
    return {(ScreenWidth() - 4.0f * h) * 0.5f, Y() + H() * static_cast<float>(m) / rowsOnScreen + h * 0.5f, 4.0f * h, h};
}

engine::Rect MR::FR(float fx, float fy, float fw, float fh) {
    return {FX() + ScreenWidth() * fx, Y() + H() * fy, ScreenWidth() * fw, H() * fh};
}

engine::Rect MR::SR(float fx, float fy, float fw, float fh) { return {X() + W() * fx, Y() + H() * fy, W() * fw, H() * fh}; }
