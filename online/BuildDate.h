#pragma once

#include "engine/core/Component.h"

// The build stamp in the bottom left corner of a screen.
class BuildDate : public engine::Component {
public:
    static constexpr const char* s_BuildDate = "20231202-1240";
    static constexpr int         FontSize    = 10;

    void OnGui() override;
};
