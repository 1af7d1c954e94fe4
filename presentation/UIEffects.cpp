/*
 * Computes colours, scales and alphas from the engine's clocks or random source on each call and
 * keeps no state of its own. Wiggle and WiggleRJ both go through ScaleAbout, which changes the GUI
 * matrix and leaves it changed for whatever is drawn next, while TextBacking puts the GUI colour
 * back. The other effects only return a value for the caller to apply.
 */
#include "presentation/UIEffects.h"

#include "presentation/LAZY.h"

#include "engine/gui/Gui.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"

#include <cmath>

float UIEffects::GameTime() { return static_cast<float>(engine::Time::TimeSinceStart()); }
float UIEffects::UnscaledTime() { return static_cast<float>(engine::Time::UnscaledTimeSinceStart()); }

// The factor swings between 0.65 and 0.95, and the alpha of c is dropped in favour of 1.
glm::vec4 UIEffects::Glowy(const glm::vec4& c) {
    const float k = 0.8f + 0.15f * std::sin(10.0f * GameTime());
    return {c.r * k, c.g * k, c.b * k, 1.0f};
}

glm::vec4 UIEffects::Yellowy() { return {1.0f, 1.0f, 0.7f + 0.3f * std::sin(15.0f * UnscaledTime()), 1.0f}; }

void UIEffects::ScaleAbout(float k, float pivotX, float pivotY) {
    // Starting from the identity keeps one call's scale from multiplying into the next.
    engine::Gui::SetMatrix(glm::mat3(1.0f));
    engine::Gui::ScaleAroundPivot({k, k}, {pivotX, pivotY});
}

void UIEffects::Wiggle(const engine::Rect& r) {
    const glm::vec2 c = r.center();
    ScaleAbout(1.0f + 0.1f * std::sin(12.0f * UnscaledTime()), c.x, c.y + 0.2f * r.height);
}

void UIEffects::WiggleRJ(const engine::Rect& r) {
    const glm::vec2 c = r.center();
    ScaleAbout(1.0f + 0.1f * std::sin(13.0f * UnscaledTime()), c.x + 0.4f * r.width, c.y);
}

float UIEffects::CrossFade2Alphas(float period) { return CrossFade2Alphas(period, engine::Time::UnscaledTimeSinceStart()); }

// With period 5 the cycle lasts 10: alpha rises over 0..1, holds to 5, falls to 0 at 6 and stays
// there. At 0.5 and 5.5 it is 0.5, so two captions one period apart add up to 1.
float UIEffects::CrossFade2Alphas(float period, double time) {
    const float a = static_cast<float>(std::fmod(time, 2.0 * static_cast<double>(period)));
    const float b = 0.2f * period;
    if (a < b) return a / b;
    if (a > b + period) return 0.0f;
    if (a >= period) return (b + period - a) / b;
    return 1.0f;
}

glm::vec4 UIEffects::ShimmerColor() {
    const auto channel = [] { return engine::Random::Value(); };
    const float r = channel();
    const float g = channel();
    const float b = channel();
    return {r, g, b, 1.0f};
}

glm::vec4 UIEffects::PulseBlackToWhite(float rate) {
    const float v = 0.5f + 0.5f * std::sin(rate * UnscaledTime());
    return {v, v, v, 1.0f};
}

glm::vec3 UIEffects::GUIScale(bool selected) {
    if (!selected) return glm::vec3(1.0f);
    return glm::vec3(1.0f + 0.06f * std::sin(10.0f * UnscaledTime()));
}

void UIEffects::TextBacking(const engine::Rect& r, float opacity) {
    const glm::vec4 caller = engine::Gui::color();
    engine::Gui::SetColor({0.0f, 0.0f, 0.0f, TextBackingAlpha * opacity});
    engine::Gui::DrawTexture(r, LAZY::t2d_white32x32());
    engine::Gui::SetColor(caller);
}
