#pragma once

#include "engine/context/Context.h"
#include "engine/core/Component.h"
#include "input/MicroTouch.h"

#include <vector>

// The sensor's lockout: the run's (a slot of the current context).
struct UpperAreaLockout {
    static UpperAreaLockout& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<UpperAreaLockout, Member>;

    float lockoutTimer = 0.0f;
};

// Touch gestures of the upper play field and the escape toggle: on touch devices a tap in the middle
// band of the screen phases the ship out; on every device lifting a finger in the pause area pauses,
// and the escape button toggles the pause.
class uibuttonsUpperAreaSensor : public engine::Component {
public:
    static constexpr float upperFractionForPause = 0.2f;
    static constexpr float upperFractionForPhaze = 0.6f;
    static constexpr float deadPhazeZoneAtEdge   = 0.15f;

    // Seconds of play during which touches and the escape button are ignored, so that the tap that
    // closed the pause menu does not pause again.
    static constexpr UpperAreaLockout::Field<&UpperAreaLockout::lockoutTimer> lockoutTimer{};

    std::vector<MicroTouch> mts;  // this frame's touches

    static bool IsInPhazeBand(glm::vec2 guiPoint);

    void Update() override;

};
