#pragma once

#include "engine/input/InputState.h"

namespace engine {

// A source of input: the window system, or a script for tests and the command line.
class InputBackend {
public:
    virtual ~InputBackend() = default;

    // Fill `out` (already cleared by the caller) with what is held during `frame`.
    virtual void Poll(long frame, InputState& out) = 0;
    // Text entry on or off (an on-screen keyboard on devices that have one). Typed text arrives
    // in InputState::text only while it is on.
    virtual void SetTextInput(bool /*on*/) {}
};

}  // namespace engine
