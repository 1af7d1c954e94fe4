#pragma once

#include "engine/core/Component.h"
#include "varpod/Varpod.h"

#include <memory>

// Notifies a Varpod (without changing it) after random pauses of MinimumTimeInterval to
// MaximumTimeInterval seconds of frame time. What a long frame overshoots counts toward the next pause.
class VPRandomIntervalPoker : public engine::Component {
public:
    std::shared_ptr<Varpod> VarpodToPokeRandomly;
    float MinimumTimeInterval = 4.0f;
    float MaximumTimeInterval = 15.0f;
    float age      = 0.0f;
    float interval = 0.0f;

    void Start() override;
    void Update() override;

private:
    void DrawInterval();
};
