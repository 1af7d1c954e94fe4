#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Turns the children "Upper" and "Lower" of a station model in opposite directions, by the game clock.
class basestar1_animator : public engine::Component {
public:
    static constexpr const char* s_UpperName = "Upper";
    static constexpr const char* s_LowerName = "Lower";
    static constexpr float       TurnRate    = 100.0f;  // degrees per second of game time

    engine::ObjectRef Upper;
    engine::ObjectRef Lower;

    void Start() override;
    void Update() override;
};
