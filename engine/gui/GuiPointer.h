#pragma once

#include <glm/vec2.hpp>

namespace engine {

// The one pointer the GUI follows: the first touch while there is one, else the mouse with its
// left button. In GUI pixels (top-left origin).
struct GuiPointer {
    glm::vec2 position{0.0f};
    bool      held     = false;  // down now
    bool      pressed  = false;  // went down this frame
    bool      released = false;  // went up this frame in a way that may complete a press

    // From Input and the platform's screen height; `previous` is the last frame's pointer.
    static GuiPointer Read(const GuiPointer& previous);
};

}  // namespace engine
