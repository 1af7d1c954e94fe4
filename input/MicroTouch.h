#pragma once

#include "engine/input/Touch.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

// One touch point as the on-screen controls see it: engine pixels (origin bottom left, y up), z 0.
struct MicroTouch {
    static constexpr int editorMouseFingerId = -99;

    int               fingerId = 0;
    engine::TouchPhase phase   = engine::TouchPhase::Began;
    glm::vec3         position{0.0f};

    // The engine's touches, in its order. (Inside an editor the mouse would come first as finger -99;
    // our window backend already reports the mouse that way on desktops that play as touch devices.)
    static std::vector<MicroTouch> GatherMicroTouches();

    // Every pointer pressing now, as GUI points: the held left mouse button (not on phones, where the
    // mouse mirrors a touch), then every engine touch. For controls that only care where, not which.
    static std::vector<glm::vec2> GatherPressedGuiPoints();

    // Engine pixels to GUI pixels (origin top left, y down) on the current screen.
    static glm::vec2 GuiPoint(glm::vec2 enginePosition);
    glm::vec2        GuiPoint() const { return GuiPoint(glm::vec2(position)); }

    static bool IsPhonePlatform();  // Android or iOS
};
