#pragma once

#include "game/SceneNames.h"

#include "engine/core/Component.h"
#include "engine/gui/Rect.h"

#include <functional>
#include <string>
#include <vector>

class CounterSet;

// The statistics screen: the play counters of all games or of the last one. S, A or a tap on the
// title switches between the two.
class statistics : public engine::Component {
public:
    static constexpr const char* s_SceneName   = SceneNames::Statistics;
    static constexpr int         dataFontSize  = 14;
    static constexpr int         titleFontSize = 24;
    static constexpr int         lineCount     = 17;  // lines fill 95 % of the height below the title

    struct Statistic {
        std::string title;
        std::string value;
        bool        percent = false;  // a "%" sign follows the value
    };

    bool allTime = true;  // all games; false: the last game
    int  lineno  = 0;     // the next line to draw

    // Where the Escape key leaves to; callers set it before loading the scene. Without one, an action
    // that returns to the main menu is made and kept.
    static std::function<void()> returnDelegate();
    static void                  SetReturnDelegate(std::function<void()> action);

    // Whole percent of shots that hit, truncated; 0 when none was fired.
    static int                    HitPercent(const CounterSet& cs);
    static std::vector<Statistic> Statistics(const CounterSet& cs);  // in screen order
    const CounterSet&             ShownCounters() const;
    std::string                   Heading() const;

    static engine::Rect Line(int n);
    void DisplayStatistic(const std::string& title, const std::string& contents);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnGui() override;


private:
};
