#pragma once

#include "engine/core/Component.h"
#include "engine/gui/Rect.h"

#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

// The "BEST SCORES" box over the television main menu: a title, the five best local scores of the
// current mode and the global best, right of the screen's centre. It shows only while its creator's
// condition holds and a local score exists; each frame it lets the global best catch up with a
// better local one (highscores::UpdateCheckGlobalHighScoreTable). The last game's entry, when among
// the five, is marked as on the high-score screen: its colour, a pulse after the box appears, its rank.
class highscore_tv : public engine::Component {
public:
    static constexpr float TopY       = 0.35f;  // fractions of the screen
    static constexpr float HeightY    = 0.45f;
    static constexpr float AlignRight = 0.65f;  // the box's centre, of the screen width
    static constexpr float WidthX     = 0.32f;
    static constexpr int   NumLines   = 7;
    static constexpr float ScoreWidth = 0.6f;   // of the box, for the score lines

    static constexpr const char* s_ObjectName = "highscore_tv.Create();";
    static constexpr const char* s_Title      = "BEST SCORES";
    static constexpr const char* s_GlobalBest = "GLOBAL\n  BEST:";

    std::function<bool()> ShouldShow;
    float                 shownFor = 0.0f;  // seconds since the box was made, unscaled

    static highscore_tv* Create(std::function<bool()> shouldShow);

    // What one GUI pass draws; empty while the box is hidden.
    struct Label {
        engine::Rect rect;
        std::string  text;
        glm::vec4    color;
        int          fontSize;
        enum Align { Left, Centre, Right } align;
    };
    std::vector<Label> Labels() const;
    bool               Showing() const;

    void Update() override;
    void OnGui() override;
};
