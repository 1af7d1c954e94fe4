/*
 * Reads the engine's current touches and mouse on each call and keeps nothing between frames.
 * Positions stay in engine pixels in the gathered touches and are flipped to GUI pixels through
 * the static GuiPoint.
 */
#include "input/MicroTouch.h"

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

std::vector<MicroTouch> MicroTouch::GatherMicroTouches() {
    std::vector<MicroTouch> touches;
    touches.reserve(engine::Input::touches().size());
    for (const engine::Touch& t : engine::Input::touches())
        touches.push_back({t.fingerId, t.phase, glm::vec3(t.position, 0.0f)});
    return touches;
}

std::vector<glm::vec2> MicroTouch::GatherPressedGuiPoints() {
    std::vector<glm::vec2> points;
    // The mouse point, when present, precedes the touch points.
    if (!IsPhonePlatform() && engine::Input::GetMouseButton(0)) points.push_back(GuiPoint(engine::Input::mousePosition()));
    for (const engine::Touch& t : engine::Input::touches()) points.push_back(GuiPoint(t.position));
    return points;
}

glm::vec2 MicroTouch::GuiPoint(glm::vec2 enginePosition) {
    // Only y flips: on a screen 1080 pixels high, y 1000 becomes 80.
    return {enginePosition.x, static_cast<float>(engine::Platform::Get().ScreenHeight()) - enginePosition.y};
}

bool MicroTouch::IsPhonePlatform() {
    const std::string name = engine::Platform::Get().PlatformName();
    return name == "Android" || name == "iOS";
}
