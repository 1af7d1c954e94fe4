#pragma once

#include "engine/input/InputBackend.h"
#include "engine/input/TouchTracker.h"

#include <bitset>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// Input gathered from the page's events (html5.h): keyboard on the window, mouse and touches on the
// canvas, and the Gamepad API sampled at each poll (the window tells it of focus loss). Positions are drawable pixels with the origin
// bottom left, y up, as on desktops; touch phases and quick taps follow SdlInput's rules.
class WebInput : public InputBackend {
public:
    // KeyCode::None for a KeyboardEvent.code without a key code ("KeyA" -> A, "ArrowUp" -> UpArrow).
    static KeyCode KeyFromCode(const char* code);

    // Listens on the window and on the canvas `canvasSelector` ("#canvas") from now on.
    explicit WebInput(const char* canvasSelector);
    ~WebInput() override;  // stops listening
    WebInput(const WebInput&)            = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Events come in CSS pixels (top-left origin) and are scaled to the drawable.
    void SetViewport(glm::vec2 cssSize, glm::ivec2 drawableSize);
    void FocusLost();  // no releases arrive while the page is hidden: let everything go

    void Poll(long frame, InputState& out) override;
    void SetTextInput(bool on) override;

    // For the event handlers.
    bool Key(const char* code, const char* key, bool down, bool ctrlOrMeta);
    void MouseButton(int button, glm::vec2 css, bool down);
    void MouseMove(glm::vec2 css);
    void Finger(int id, glm::vec2 css, int what);  // 0 down, 1 move, 2 up, 3 cancel

private:

    void      SetHeld(KeyCode key, bool down);
    glm::vec2 ToPixels(glm::vec2 css) const;
    void      ReportPads(InputState& out);

    const char*               canvas_;
    std::bitset<keyCodeCount> held_;
    std::bitset<keyCodeCount> wentDown_;  // since the last poll
    glm::vec2                 mouse_{0.0f};
    glm::vec2                 pixelsPerCss_{1.0f};
    glm::vec2                 drawableSize_{0.0f};
    TouchTracker              touches_;
    std::vector<std::string>  padNames_;
    std::string               typed_;
    bool                      textInput_ = false;
};

}  // namespace engine
