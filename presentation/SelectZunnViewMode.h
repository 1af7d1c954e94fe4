#pragma once

#include "engine/core/Component.h"

// The view-mode chooser of the game options screen: one button per view mode, the description of the
// chosen game and view combination below, and the G key to step the mode.
class SelectZunnViewMode : public engine::Component {
public:
    static constexpr float TopFraction      = 0.11f;  // of the screen height
    static constexpr float RowSpacing       = 1.2f;   // of a row's height
    static constexpr int   ButtonFontSize   = 20;
    static constexpr int   DescriptionFontSize = 16;

    // The next view mode through the settings, which keep it within the known modes.
    static void CycleZunnViewMode();

    void Update() override;
    void OnGui() override;
};
