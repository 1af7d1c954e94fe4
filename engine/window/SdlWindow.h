#pragma once

#include "engine/window/SdlInput.h"

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
    std::string title      = "Skarvers";
    int         width      = 1280;  // window coordinates; the drawable may be larger on high-DPI screens
    int         height     = 720;
    bool        fullscreen = false;  // desktop fullscreen
    bool        resizable  = true;
    bool        vsync      = true;   // asked for, not relied on: it does not throttle everywhere
    // Rasteriser threads for a software GL driver (llvmpipe) when the user has not set LP_NUM_THREADS;
    // 0 leaves the driver's default (one per core). Unused on a hardware GPU.
    int         softwareThreads = 0;
    // False for a capture run: focus changes are not passed on, so its picture does not depend on what
    // other windows on the display do (a lost focus pauses a game).
    bool        reportFocus = true;
};

// What the GL context says about itself (glGetString).
struct GraphicsDescription {
    std::string renderer;
    std::string vendor;
    std::string version;
    bool        gles     = false;
    bool        software = false;  // a CPU rasteriser (llvmpipe, softpipe, ...): every pixel costs CPU time
};

// Whether a GL_RENDERER string names a software rasteriser.
bool IsSoftwareRenderer(const std::string& renderer);

// The game's window and its GL context: OpenGL ES 3.0 when the system offers it (the
// dialect of every target), else desktop OpenGL 3.3 core. One per process.
class SdlWindow {
public:
    // Null, with `error` saying why, when there is no display or no suitable context.
    // SDL's offscreen driver is refused (it leaks on every swap): run under Xvfb instead.
    static std::unique_ptr<SdlWindow> Create(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&)            = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    static void* GetProcAddress(const char* name);  // for the renderer's GL loader

    bool                       IsGles() const { return graphics_.gles; }
    const GraphicsDescription& graphics() const { return graphics_; }
    std::string                rendererDescription() const;  // "renderer / vendor / version"
    uint32_t                   windowId() const;             // SDL's id of the window
    glm::ivec2                 drawableSize() const;         // pixels
    glm::ivec2                 windowSize() const;           // window coordinates

    void SwapBuffers();
    void SetFullscreen(bool on);
    bool fullscreen() const;

    // Handles the pending events: the window's own (quit, focus, resize, F11 and Alt+Enter
    // toggle fullscreen) and everything for input. A resize reaches the input's scale and
    // the screen size of the platform (when it is a HeadlessPlatform or derived from one, as
    // SdlPlatform is) before this returns.
    void      PumpEvents();
    SdlInput& input() { return input_; }

private:
    // Declared first so that it ends last: SDL's subsystems outlive the input's controllers.
    struct Subsystems {
        uint32_t flags = 0;
        bool Init(std::string& error);
        ~Subsystems();
    };

    struct ContextRequest;

    SdlWindow() = default;
    bool Open(const WindowOptions& options, const ContextRequest& request, std::string& error);
    void Close();
    void HandleEvent(const SDL_Event& event);
    void RefreshSize();

    Subsystems          subsystems_;
    SdlInput            input_;
    SDL_Window*         window_  = nullptr;
    void*               context_ = nullptr;
    GraphicsDescription graphics_;
    bool                reportFocus_ = true;
};

}  // namespace engine
