#pragma once

#include "engine/core/Component.h"
#include "engine/gui/Rect.h"
#include "engine/routine/Routine.h"

// A small warning picture that slides in at the right edge, blinks while it rests, slides back out and
// removes itself.
class AlertAnnunciator : public engine::Component {
public:
    static constexpr const char* s_ObjectName       = "AlertAnnunciator.Create();";
    static constexpr float       TimeToScrollInOut  = 0.15f;
    static constexpr float       TimeToDwell        = 0.9f;
    static constexpr float       BlinksPerSecond    = 5.0f;

    bool         blink = false;
    engine::Rect r;

    static AlertAnnunciator* Create();

    bool IsShowing() const;  // false in the dark half of a blink

    void OnCreate() override;
    void OnGui() override;

private:
    engine::Routine Timeline();
};
