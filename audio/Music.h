#pragma once

#include "engine/core/Component.h"

#include <string>

// The music: one looping track at a time, on a source of its own that survives scene loads (outside
// the sound player's cache, so AUDIO::Purge leaves it playing).
// - Its volume is the music level (SETTINGS::MusicVolume), eased towards each frame's target:
//   ducked to DuckFactor while a looping sound of the sound player plays (the saucer tunes), and
//   silent while the game clock stands still (paused).
// - At the level OFF the track is stopped outright: off means silent, not merely quiet.
// - Play of the track already current leaves it running, so the menu theme carries across the menus.
// - A track whose clip is missing is looked for again every RetrySeconds, and starts once it is there.
class Music : public engine::Component {
public:
    static constexpr const char* Folder      = "Sounds/music/";
    static constexpr const char* IntroTrack  = "music_intro";  // under the story
    static constexpr const char* MenuTrack   = "music_menu";
    static constexpr const char* GameTracks[] = {"music_game1", "music_game2"};
    static constexpr float       DuckFactor  = 0.35f;
    static constexpr float       EaseSeconds = 0.3f;   // time to close most of the gap to the target
    static constexpr float       RetrySeconds = 0.5f;  // between looks for a missing clip

    static void               Play(const std::string& track);  // a name under Folder
    static void               PlayNextGameTrack();             // the play loops in turn, one per game
    static void               Stop();
    static const std::string& current();                        // empty when stopped
    static float              volume();                         // of the source now, 0 without one
    static float              TargetVolume();                   // what volume() eases towards

    void Update() override;
};
