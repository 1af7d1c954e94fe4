#pragma once

#include "engine/input/InputBackend.h"
#include "engine/input/TouchTracker.h"

#include <bitset>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

union SDL_Event;

namespace engine {

// Input gathered from SDL's events: keyboard, mouse, touches and game controllers. The
// window feeds every event to HandleEvent; Poll then reports what was gathered and starts
// the next frame. Positions are drawable pixels with the origin bottom left, y up.
//
// A key or button that went down and up between two polls is still reported held for one
// frame, so a quick tap is never lost. A touch is reported Began in its first frame (even
// when it also ended in it: it is then Ended in the next), Moved in a frame it moved,
// Stationary in a frame it did not, and Ended (or Canceled, when the window lost focus)
// once, after which it is dropped.
class SdlInput : public InputBackend {
public:
    static constexpr int         mouseTouchFingerId = -99;
    static constexpr const char* unnamedPadName     = "Game controller";  // when SDL has no name

    // KeyCode::None for a scancode without a key code (or outside SDL's range).
    static KeyCode KeyFromScancode(int scancode);

    SdlInput();
    ~SdlInput() override;  // closes the controllers it opened
    SdlInput(const SdlInput&)            = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Events come in window coordinates (top-left origin) and are scaled to the drawable.
    void SetViewport(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    // On: the left mouse button drives touch mouseTouchFingerId instead of Mouse0. Touches
    // SDL makes up from the mouse or mouse events it makes up from touches are ignored
    // then, so one gesture never counts twice. Switching cancels the touch in progress.
    void SetMouseAsTouch(bool on);
    bool mouseAsTouch() const { return mouseAsTouch_; }

    void HandleEvent(const SDL_Event& event);
    void Poll(long frame, InputState& out) override;
    void SetTextInput(bool on) override;  // SDL_StartTextInput / SDL_StopTextInput

    int                             padCount() const { return static_cast<int>(padNames_.size()); }
    const std::vector<std::string>& padNames() const { return padNames_; }

private:
    struct Pad;
    void      HandleKey(int scancode, bool down);
    void      HandleMouseButton(int sdlButton, glm::vec2 position, bool down);
    void      HandleMouseMotion(glm::vec2 position);
    void      HandleFocusLost();
    void      SetHeld(KeyCode key, bool down);
    glm::vec2 WindowToPixels(float x, float y) const;
    glm::vec2 NormalizedToPixels(float x, float y) const;


    void OpenPad(int deviceIndex);
    void ClosePad(int instanceId);
    Pad* FindPad(int instanceId);
    void SetPadButton(int instanceId, int sdlButton, bool down);
    void SetPadAxis(int instanceId, int sdlAxis, int value);
    void ReportPads(InputState& out) const;

    std::bitset<keyCodeCount> held_;
    std::bitset<keyCodeCount> wentDown_;  // since the last poll
    glm::vec2                 mouse_{0.0f};
    glm::vec2                 pixelsPerPoint_{1.0f};
    glm::vec2                 drawableSize_{0.0f};
    bool                      mouseAsTouch_ = false;
    TouchTracker              touches_;
    std::vector<Pad>          pads_;
    std::vector<std::string>  padNames_;
    std::string               typed_;  // SDL_TEXTINPUT since the last poll
};

}  // namespace engine
