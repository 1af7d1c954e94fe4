/*
 * Captions a voice line and times it: Restart sets text and length and zeroes the age, then Update
 * adds real seconds until Sounding turns false.
 */
#include "audio/VoiceLine.h"

#include "engine/time/Time.h"

#include <algorithm>
#include <cctype>

void VoiceLine::Restart(const std::string& line, float clipSeconds) {
    caption_ = CaptionOf(line);
    seconds_ = std::max(clipSeconds, MinimumSeconds);
    age_     = 0.0f;
}

std::string VoiceLine::CaptionOf(const std::string& line) {
    std::string caption;
    for (char c : line) {
        // isdigit is undefined for negative values, hence the cast.
        if (std::isdigit(static_cast<unsigned char>(c))) continue;
        caption += c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return caption;
}

void VoiceLine::Update() {
    if (Sounding()) age_ += engine::Time::UnscaledDeltaTime();
}
