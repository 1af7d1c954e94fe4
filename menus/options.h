#pragma once

#include "game/SceneNames.h"

#include "engine/core/Component.h"

// The options screen: sound level, controls (touch devices), credits, the store (iOS), mode selection
// and play.
class options : public engine::Component {
public:
    static constexpr const char* s_SceneName = SceneNames::Options;
    static constexpr const char* s_AudioPrefix = "AUDIO:";
    static constexpr const char* s_MusicPrefix = "MUSIC:";
    static constexpr int         TitleFontSize  = 24;
    static constexpr int         ButtonFontSize = 24;
    static constexpr int         LevelFontSize  = 15;  // the two level buttons share a row

    void Start() override;
    void OnGui() override;

    // The button actions, also what the keys and tests use.
    static void DoAudio();
    static void DoMusic();
    static void DoControls();
    static void DoCredits();
    static void DoStore();
    static void DoGameModes();

    static bool ShowsControls();  // neither a television device nor a desktop
};
