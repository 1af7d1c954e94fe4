#pragma once

#include <glm/vec4.hpp>

// The few colours the immediate-mode screens share.
class UIColor {
public:
    static constexpr glm::vec4 Cyan{0.6f, 1.0f, 1.0f, 1.0f};         // descriptive texts
    static constexpr glm::vec4 Yellow{1.0f, 1.0f, 0.5f, 1.0f};       // the selected choice
    static constexpr glm::vec4 PauseButton{1.0f, 1.0f, 1.0f, 0.3f};  // the faint pause hint
};
