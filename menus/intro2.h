#pragma once

#include "game/SceneNames.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/Rect.h"

#include <string>

class CallAfterDelay;

// The story intro: the text types itself out over drifting rocks. A press while it types shows it all;
// a press once it is complete, or 20 seconds of waiting, opens the main menu.
class intro2 : public engine::Component {
public:
    static constexpr const char* s_SceneName = SceneNames::Intro2;
    static constexpr const char* the_story_so_far =
        "space (noun):\n\n"
        "1. the boundless expanse in which all matter exists.\n\n"
        "2. the near-empty region beyond the air of a world; the dark between the stars.\n\n"
        "But space is not empty.\n\n"
        "It is full of rocks that drift and tumble, and split into smaller rocks when struck.\n\n"
        "It is full of debris, the wreckage of the pilots who came before you.\n\n"
        "It is full of pirates, who take what they want from whoever flies alone.\n\n"
        "And far out past the edge of the charts, it is full of aliens.\n\n"
        "Good luck, pilot candidate. You are going to need it.";

    static constexpr float textRate        = 22.0f;  // characters per second
    static constexpr float cursorBlinkRate = 4.0f;   // per second
    static constexpr float cursorDutyCycle = 0.7f;
    static constexpr float TypingDelay     = 2.0f;    // nothing is typed before this
    static constexpr float ProceedDelay    = 20.0f;   // after the text is complete
    static constexpr float SkipToEndAge    = 123456.0f;
    static constexpr int   TitleSize       = 40;
    static constexpr int   TitleSizeDone   = 32;
    static constexpr int   TextSize        = 12;
    static constexpr const char* s_Cursor  = "[]";

    float age        = 0.0f;
    int   characters = 0;
    std::string s;
    engine::Ref<CallAfterDelay> cadToContinue;
    engine::Rect r_top;
    engine::Rect r_main;

    static void DoProceed();
    static int  StoryLength();

    bool TextComplete() const { return characters == StoryLength(); }

    void Start() override;
    void Update() override;
    void OnGui() override;

private:
    void TypeText();
    void HandlePress();
    void BuildShownText();
};
