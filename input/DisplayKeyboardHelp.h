#pragma once

#include "engine/core/Component.h"

#include <string>

// The one-line keyboard help at the bottom of the play screen on desktops.
class DisplayKeyboardHelp : public engine::Component {
public:
    static constexpr const char* s_HelpText =
        "[Left] / [Right] to rotate ship, [Space] to thrust - [Ctrl] fires weapon, [Tab] to Phase";
    static constexpr int FontSize = 10;

    // s_HelpText while the flying keys are the defaults; else the same line naming the chosen keys.
    static std::string HelpText();

    void OnGui() override;
};
