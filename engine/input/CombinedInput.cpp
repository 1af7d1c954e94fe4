/*
 * Polls the device straight into the caller's state, then merges a separately polled script into
 * it. Either backend may be null.
 */
#include "engine/input/CombinedInput.h"

#include <cmath>

namespace engine {

void CombinedInput::Poll(long frame, InputState& out) {
    if (device_) device_->Poll(frame, out);
    if (!script_) return;
    // The script gets its own cleared state, as Poll expects, so its report can't overwrite the
    // device's before the two are merged.
    scratch_.Clear();
    script_->Poll(frame, scratch_);
    out.keys |= scratch_.keys;
    out.touches.insert(out.touches.end(), scratch_.touches.begin(), scratch_.touches.end());
    out.text += scratch_.text;
    for (int i = 0; i < InputState::PadAxisCount; ++i)
        if (std::fabs(scratch_.padAxes[i]) > std::fabs(out.padAxes[i])) out.padAxes[i] = scratch_.padAxes[i];
    if (!device_) {
        out.mousePosition = scratch_.mousePosition;
        out.padCount = scratch_.padCount;
        out.padNames = scratch_.padNames;
    }
}

void CombinedInput::SetTextInput(bool on) {
    if (device_) device_->SetTextInput(on);
    if (script_) script_->SetTextInput(on);
}

}  // namespace engine
