#pragma once

#include "engine/core/Component.h"

#include <functional>

// Calls an action once after a delay of game time, then removes its own object. The object does not
// survive a scene change unless it was attached to one that does; a delay of 0 runs on a later frame.
class CallAfterDelay : public engine::Component {
public:
    float delay = 0.0f;
    std::function<void()> action;

    static CallAfterDelay* Create(float delay, std::function<void()> action);  // object "CallAfterDelay"

    void Start() override;
};
