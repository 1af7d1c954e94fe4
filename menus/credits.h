#pragma once

#include "game/SceneNames.h"

#include "engine/core/Component.h"
#include "engine/gui/Rect.h"

#include <vector>

// The credits screen: who made the game and what it runs on, with the build stamp and the play button.
class credits : public engine::Component {
public:
    static constexpr const char* s_SceneName = SceneNames::Credits;

    struct CreditLine {
        int         n;     // on the line grid
        const char* text;
        int         size;  // nominal font size
    };

    static const std::vector<CreditLine>& Lines();
    static engine::Rect LR(int n);  // line n of the grid

    void Start() override;
    void OnGui() override;
};
