#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace engine {
class Object;
}

// Calls back once, in the first frame that sees the screen at a new width or height (any change, not
// only a turn of the device), so that layouts made of screen fractions can be rebuilt.
class OrientationChangeSensor : public engine::Component {
public:
    static constexpr const char* s_ObjectName = "OrientationChangeSensor.Create();";

    std::function<void()> action;
    bool trigger = false;  // run the callback in the next frame even without a change
    int  width   = 0;
    int  height  = 0;

    // A sensor on a new object under `parent` (at the scene's root when null).
    static OrientationChangeSensor* Create(engine::Object* parent, std::function<void()> action);
    // Every sensor runs its callback in the next frame.
    static void TriggerAll();

    void Update() override;

private:
    void RecordScreenSize();
};
