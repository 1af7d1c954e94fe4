#pragma once

#include "engine/core/Component.h"

#include <string>

// What a voice line says and how long it is heard, kept on the line's sound source: the captions ask
// every VoiceLine for the ones still sounding. It ages in real time, so a line keeps its caption for
// its length whatever the sound level (silence included) and through a paused game.
class VoiceLine : public engine::Component {
public:
    static constexpr float MinimumSeconds = 1.5f;  // short lines stay long enough to read

    void  Restart(const std::string& line, float clipSeconds);
    bool  Sounding() const { return age_ < seconds_; }
    float Age() const { return age_; }
    const std::string& Caption() const { return caption_; }

    // "keep_it_up" reads "KEEP IT UP"; numbers that tell takes apart ("terminated1") are dropped.
    static std::string CaptionOf(const std::string& line);

    void Update() override;

private:
    std::string caption_;
    float       seconds_ = 0.0f;
    float       age_     = 0.0f;
};
