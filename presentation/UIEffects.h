#pragma once

#include "engine/gui/Rect.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// Stateless time-driven looks for menus and the pause screen. "Unscaled" effects keep moving while the
// game is paused; "game" ones stop with it.
class UIEffects {
public:
    static glm::vec4 Glowy(const glm::vec4& c);  // game time
    static glm::vec4 Glowy() { return Glowy(glm::vec4(1.0f)); }
    static glm::vec4 Yellowy();
    // Reset the GUI matrix, then scale what follows about a point just below the centre of r.
    static void      Wiggle(const engine::Rect& r);
    // The same for right-justified captions: about a point right of the centre.
    static void      WiggleRJ(const engine::Rect& r);
    // 0..1: fades in over a fifth of the period, holds, fades out; shifted by one period it is the
    // complementary caption.
    static float     CrossFade2Alphas(float period);
    static float     CrossFade2Alphas(float period, double time);
    static glm::vec4 ShimmerColor();
    static glm::vec4 PulseBlackToWhite(float rate);
    static glm::vec3 GUIScale(bool selected);
    // A dark translucent panel under text that crosses the play field, so drifting rocks behind it
    // do not break it up; `opacity` scales its alpha (for fading in with the text).
    static void      TextBacking(const engine::Rect& r, float opacity = 1.0f);
    static constexpr float TextBackingAlpha = 0.7f;

private:
    static float GameTime();
    static float UnscaledTime();
    static void  ScaleAbout(float k, float pivotX, float pivotY);
};
