#pragma once

#include "engine/core/Component.h"

// The first scene: prepares the process once, then opens the intro.
class zeroscene : public engine::Component {
public:
    static constexpr const char* s_SceneName     = "zeroscene";
    static constexpr int         TargetFrameRate = 60;

    void Start() override;
};
