#pragma once

#include <glm/vec2.hpp>

namespace engine {

// The values are fixed: game code stores and compares them as numbers.
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int        fingerId = 0;
    TouchPhase phase    = TouchPhase::Began;
    glm::vec2  position{0.0f};  // pixels, origin bottom left, y up
};

}  // namespace engine
