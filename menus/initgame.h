#pragma once

#include "game/SceneNames.h"

#include "engine/core/Component.h"

// The scene "initgame": starts a game in the chosen mode.
class initgame : public engine::Component {
public:
    static constexpr const char* s_SceneName = SceneNames::Initgame;

    void Start() override;

    static void StartCommon();
    static void StartArcade();
    static void StartSkarvers();
};
