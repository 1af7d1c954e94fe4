#pragma once

#include "engine/core/Component.h"

// Made by the television main menu beside its score box; a landscape layout's hook that draws
// nothing.
class HighScoreLandscape : public engine::Component {
public:
    static constexpr const char* s_ObjectName = "HighScoreLandscape.Create();";

    static HighScoreLandscape* Create();

    void OnGui() override {}
};
