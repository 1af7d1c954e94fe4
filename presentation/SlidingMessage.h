#pragma once

#include "game/GameEvents.h"

#include "engine/core/Component.h"
#include "engine/gui/Rect.h"

#include <string>

// A one-line centred announcement that slides in from the right, holds, slides out to the left and
// then removes itself. Several may be on screen at once. A paused game hides them and stops their
// timelines, which resume where they were.
class SlidingMessage : public engine::Component {
public:
    static constexpr int   LinenoForPowerups = GameEvents::LineForPowerups;
    static constexpr int   LinenoForGameOver = GameEvents::LineForGameOver;
    static constexpr float introTime = 0.5f;
    static constexpr float hangTime  = 1.0f;
    static constexpr float extroTime = 0.5f;
    static constexpr float LineSpacing     = 0.06f;  // of the screen height per line
    static constexpr float LineHeight      = 0.1f;
    static constexpr float NegativeLineTop = 0.7f;   // negative lines count upward from here
    static constexpr int   FontSize        = 24;

    std::string s;
    int         lineNo = 0;
    engine::Rect r;

    static SlidingMessage* Create(const std::string& s, int lineNo);  // object "SlidingMessage"
    static void Reset();                                              // removes every message at once

    void Start() override;
    void OnGui() override;
};
