#pragma once

#include "engine/input/InputBackend.h"
#include "engine/input/InputState.h"

namespace engine {

// Two backends read as one: a device and a script (the command line's --keys over a real window).
// Keys held in either count; touches of both are reported; the larger pad deflection wins; the mouse
// comes from the device when there is one.
class CombinedInput : public InputBackend {
public:
    CombinedInput(InputBackend* device, InputBackend* script) : device_(device), script_(script) {}
    void Poll(long frame, InputState& out) override;
    void SetTextInput(bool on) override;

private:
    InputBackend* device_;
    InputBackend* script_;
    InputState    scratch_;
};

}  // namespace engine
