#pragma once

#include "game/SceneNames.h"

#include "engine/core/Component.h"

// The first scene: prepares the process once, then opens the intro.
class zeroscene : public engine::Component {
public:
    static constexpr const char* s_SceneName     = SceneNames::Zeroscene;
    static constexpr int         TargetFrameRate = 60;

    void Start() override;
};
