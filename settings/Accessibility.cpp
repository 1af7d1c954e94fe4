/*
 * Reads and writes four player settings as integers in Prefs, switches as 0 or 1 with off as the
 * default. Text sizes are checked against TextSizes both when written and when read.
 */
#include "settings/Accessibility.h"

#include "engine/prefs/Prefs.h"

#include <string>

using engine::Prefs;

bool Accessibility::ReduceFlashes() { return Prefs::GetInt(s_ReduceFlashes, 0) != 0; }
void Accessibility::SetReduceFlashes(bool on) { Prefs::SetInt(s_ReduceFlashes, on ? 1 : 0); }

bool Accessibility::IsTextSize(int percent) {
    for (int size : TextSizes)
        if (size == percent) return true;
    return false;
}

int Accessibility::TextSizePercent() {
    // Asked by every styled label and text each frame: the key is made once, not per call.
    static const std::string key(s_TextSize);
    const int stored = Prefs::GetInt(key, TextSizes[0]);
    return IsTextSize(stored) ? stored : TextSizes[0];
}

void Accessibility::SetTextSizePercent(int percent) {
    if (IsTextSize(percent)) Prefs::SetInt(s_TextSize, percent);
}

void Accessibility::CycleTextSize() {
    const int count = static_cast<int>(sizeof(TextSizes) / sizeof(TextSizes[0]));
    // Steps 100, 125, 150 and back to 100: at index 2, (2 + 1) % 3 is 0. The return matters, since
    // the loop rereads the setting and would otherwise match the new size and step again.
    for (int i = 0; i < count; ++i)
        if (TextSizes[i] == TextSizePercent()) return SetTextSizePercent(TextSizes[(i + 1) % count]);
}

bool Accessibility::Captions() { return Prefs::GetInt(s_Captions, 0) != 0; }
void Accessibility::SetCaptions(bool on) { Prefs::SetInt(s_Captions, on ? 1 : 0); }

bool Accessibility::ToggleThrust() { return Prefs::GetInt(s_ToggleThrust, 0) != 0; }
void Accessibility::SetToggleThrust(bool on) { Prefs::SetInt(s_ToggleThrust, on ? 1 : 0); }
