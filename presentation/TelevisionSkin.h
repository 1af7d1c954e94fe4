#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

// The ten-foot look of the television scenes, built with UIBuilder in the game's skin: canvases of
// ShortSide units along the screen's height (1920 x 1080 on a 16:9 set), type large enough to read
// from a sofa, and nothing outside the title-safe area (SafeMargin of each side).
struct TelevisionSkin {
    static constexpr float     ShortSide  = 1080.0f;
    static constexpr glm::vec2 Reference{1920.0f, ShortSide};  // the layout's 16:9 screen
    static constexpr float     SafeMargin = 0.05f;

    static constexpr int TitleSize   = 104;
    static constexpr int EntrySize   = 60;
    static constexpr int CaptionSize = 40;
    static constexpr int DetailSize  = 34;

    static constexpr glm::vec4 Panel{1.0f, 1.0f, 1.0f, 0.55f};      // an unselected entry's glass
    static constexpr glm::vec4 PanelChosen{1.0f, 1.0f, 1.0f, 1.0f};  // the selected entry's, lit
    static constexpr glm::vec4 Dim{0.0f, 0.0f, 0.0f, 0.55f};         // over play while paused
};
