#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/PadButton.h"
#include "engine/input/Touch.h"

#include <array>
#include <bitset>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// What a backend reports for one frame. Everything is a level (held or not, where it is);
// edges are derived by Input from two consecutive states.
struct InputState {
    // Pad axes, all pads merged (the backend reports per axis the value of largest
    // magnitude). Sticks run -1..1 with x right and y up; triggers run 0 (released) to 1.
    enum PadAxisIndex : int {
        LeftStickX   = 0,
        LeftStickY   = 1,
        RightStickX  = 2,
        RightStickY  = 3,
        DPadX        = 4,
        DPadY        = 5,
        LeftTrigger  = 6,
        RightTrigger = 7,
        // 8 and 9 are free for pads with extra axes.
        PadAxisCount = 10
    };

    // A stick resting this close to its centre (a radius, in the -1..1 range) reads as centred:
    // worn pads rest off centre. Small enough that a deliberate 0.2 push still counts.
    static constexpr float stickDeadZone = 0.15f;

    std::bitset<keyCodeCount>       keys;  // indexed by KeyCode, mouse and pad buttons included
    glm::vec2                       mousePosition{0.0f};  // pixels, origin bottom left, y up
    std::vector<Touch>              touches;
    std::array<float, PadAxisCount> padAxes{};
    int                             padCount = 0;
    std::vector<std::string>        padNames;
    std::string                     text;  // typed since the last poll (UTF-8), while text input is on

    // Back to nothing held, keeping the vectors' capacity (a frame's poll must not allocate).
    void Clear() {
        keys.reset();
        mousePosition = glm::vec2(0.0f);
        touches.clear();
        padAxes.fill(0.0f);
        padCount = 0;
        padNames.clear();
        text.clear();
    }

    // What every backend's report goes through before the game reads it (Input::BeginFrame):
    // the d-pad buttons also drive the DPadX / DPadY axes (the larger of that and what the
    // backend set wins), and each stick inside stickDeadZone reads (0, 0).
    void Normalize();

    // None stands for "no key" (an unset binding, a mouse button out of range): never held.
    bool  Held(KeyCode key) const { return IsKey(key) && keys.test(static_cast<std::size_t>(key)); }
    void  SetHeld(KeyCode key, bool held = true) {
        if (IsKey(key)) keys.set(static_cast<std::size_t>(key), held);
    }
    // 0 for an index outside the layout (such as InputAxis::noPadAxis).
    float PadAxis(int axis) const { return axis >= 0 && axis < PadAxisCount ? padAxes[axis] : 0.0f; }

private:
    static bool IsKey(KeyCode key) { return key != KeyCode::None && key < KeyCode::Count; }
};

}  // namespace engine
