#pragma once

#include "engine/gui/Rect.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
}
struct MicroTouch;

// Geometry and drawing shared by the on-screen touch buttons. Sizes follow the shorter screen side m:
// a button is w = m / 4 square at the bottom edge, and its touch area is its column, 0.4 m tall, so it
// reaches 0.15 m above the drawn button.
class OnScreenButton {
public:
    static constexpr float ButtonFraction      = 0.25f;  // w of m
    static constexpr float TouchHeightFraction = 0.4f;   // of m

    static float ScreenW();
    static float ScreenH();
    static float M();       // the shorter side
    static float Side();    // w

    // The drawn square of side w with its left edge at x, on the bottom edge of the screen.
    static engine::Rect BottomSquare(float x);
    // The touch column above and over a drawn rectangle.
    static engine::Rect TouchColumn(const engine::Rect& drawn);

    static bool AnyInside(const std::vector<MicroTouch>& touches, const engine::Rect& area);
    static bool AnyInside(const std::vector<glm::vec2>& guiPoints, const engine::Rect& area);

    static constexpr float PressedInset = 0.04f;  // of the side, all round, while a finger holds it

    // The texture tinted as the on-screen graphics are, then the caption over it. While `pressed` (a
    // finger on its touch area) it lights up and sinks in a little, so the player sees it take the touch.
    static void Draw(const engine::Rect& drawn, const std::shared_ptr<engine::Texture>& texture, const std::string& caption,
                     bool pressed = false);
};
