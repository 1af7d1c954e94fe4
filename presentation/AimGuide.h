#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
}

// The chase view's aiming aid: a line along the ship's heading out to the distance where its
// shots die (ShotTypeBasicController::ThirdPersonMaximumShotDistance), brightening towards that end,
// and a short bar across it there. It shows only while the ship is there to fire; it changes nothing
// in play. The basic view has no need of it: its shots fly to the screen's edge.
class AimGuide : public engine::Component {
public:
    static constexpr float Height      = 0.05f;  // over the play plane, so the rocks' shadows do not hide it
    static constexpr float LineWidth   = 0.2f;
    static constexpr float BarLength   = 2.4f;
    static constexpr float BarWidth    = 0.24f;

    static AimGuide* Create();  // an object of its own in the current scene

    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::LineRenderer> line_;
    engine::Ref<engine::LineRenderer> bar_;
};
