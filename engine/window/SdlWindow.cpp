#include "engine/window/SdlWindow.h"

#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL2/SDL.h>

namespace engine {

namespace {

// SDL falls back to these when there is no display; neither gives a usable GL window, and
// offscreen leaks memory on every swap.
constexpr const char* refusedVideoDrivers[] = {"offscreen", "dummy"};

constexpr unsigned    glVendor   = 0x1F00;
constexpr unsigned    glRenderer = 0x1F01;
constexpr unsigned    glVersion  = 0x1F02;
constexpr const char* glesPrefix = "OpenGL ES ";
constexpr int         depthBits  = 24;
// llvmpipe's thread count, read once when its screen is made: with the first context.
constexpr const char* softwareThreadsVariable = "LP_NUM_THREADS";
// Substrings of GL_RENDERER that name a rasteriser running on the CPU.
constexpr const char* softwareRenderers[] = {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader", "swrast"};

using GlGetString = const unsigned char* (*)(unsigned);

std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

bool IsRefusedDriver(const char* driver) {
    for (const char* refused : refusedVideoDrivers) {
        if (driver != nullptr && std::strcmp(driver, refused) == 0) return true;
    }
    return false;
}

std::string GlString(GlGetString getString, unsigned name) {
    const unsigned char* text = getString != nullptr ? getString(name) : nullptr;
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

GraphicsDescription ReadGraphics() {
    const auto          getString = reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"));
    GraphicsDescription graphics;
    graphics.renderer = GlString(getString, glRenderer);
    graphics.vendor   = GlString(getString, glVendor);
    graphics.version  = GlString(getString, glVersion);
    graphics.gles     = graphics.version.rfind(glesPrefix, 0) == 0;
    graphics.software = IsSoftwareRenderer(graphics.renderer);
    return graphics;
}

// The version number of a GL_VERSION string, "OpenGL ES 3.2 Mesa ..." or "4.5 (Core Profile) Mesa ...".
int VersionNumber(const GraphicsDescription& graphics) {
    const char* text  = graphics.version.c_str() + (graphics.gles ? std::strlen(glesPrefix) : 0);
    int         major = 0;
    int         minor = 0;
    if (std::sscanf(text, "%d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
    const SDL_Scancode scancode = key.keysym.scancode;
    const bool         enter    = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    return scancode == SDL_SCANCODE_F11 || (enter && (key.keysym.mod & KMOD_ALT) != 0);
}

// The platform's own focus flag tells its listeners only of changes: X11 may repeat itself.
void SetPlatformFocus(bool focused) {
    if (auto* platform = dynamic_cast<HeadlessPlatform*>(&Platform::Get())) platform->SetFocus(focused);
    else Platform::NotifyFocus(focused);
}

}  // namespace

bool IsSoftwareRenderer(const std::string& renderer) {
    for (const char* name : softwareRenderers)
        if (renderer.find(name) != std::string::npos) return true;
    return false;
}

struct SdlWindow::ContextRequest {
    const char* name;
    int         profile;
    int         major;
    int         minor;
};

bool SdlWindow::Subsystems::Init(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SdlError("no display");
        return false;
    }
    flags |= SDL_INIT_VIDEO;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsRefusedDriver(driver)) {
        error = std::string("no display (only SDL's ") + driver + " video driver; run under Xvfb)";
        return false;
    }
    // Pads are optional: the game runs on keyboard and mouse without them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) flags |= SDL_INIT_GAMECONTROLLER;
    return true;
}

SdlWindow::Subsystems::~Subsystems() {
    if (flags != 0) SDL_QuitSubSystem(flags);
}

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options, std::string& error) {
    static constexpr ContextRequest requests[] = {
        {"OpenGL ES 3.0", SDL_GL_CONTEXT_PROFILE_ES, 3, 0},
        {"OpenGL 3.3 core", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
    };
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    if (!window->subsystems_.Init(error)) return nullptr;
    error.clear();
    // Which driver answers is known only once a context exists, and llvmpipe reads its thread count
    // as that context is made; re-creating the window to apply it would open it twice. So the count is
    // set beforehand and taken back when the driver turns out to be a GPU's, which never reads it.
    const bool setThreads = options.softwareThreads > 0 && std::getenv(softwareThreadsVariable) == nullptr;
    if (setThreads) setenv(softwareThreadsVariable, std::to_string(options.softwareThreads).c_str(), 1);
    for (const ContextRequest& request : requests) {
        std::string reason;
        if (window->Open(options, request, reason)) {
            error.clear();
            if (setThreads && !window->graphics_.software) unsetenv(softwareThreadsVariable);
            window->RefreshSize();
            return window;
        }
        error += (error.empty() ? "" : "; ") + std::string(request.name) + ": " + reason;
    }
    if (setThreads) unsetenv(softwareThreadsVariable);
    return nullptr;
}

SdlWindow::~SdlWindow() { Close(); }

void* SdlWindow::GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

std::string SdlWindow::rendererDescription() const {
    return graphics_.renderer + " / " + graphics_.vendor + " / " + graphics_.version;
}

uint32_t SdlWindow::windowId() const { return SDL_GetWindowID(window_); }

glm::ivec2 SdlWindow::drawableSize() const {
    glm::ivec2 size(0);
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 SdlWindow::windowSize() const {
    glm::ivec2 size(0);
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

void SdlWindow::SetFullscreen(bool on) {
    if (on == fullscreen()) return;
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    RefreshSize();
}

bool SdlWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlWindow::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) HandleEvent(event);
}

bool SdlWindow::Open(const WindowOptions& options, const ContextRequest& request, std::string& error) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, request.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    const uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                           (options.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                           (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (window_ == nullptr) {
        error = SdlError("no window");
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error = SdlError("no context");
        Close();
        return false;
    }
    graphics_ = ReadGraphics();
    reportFocus_ = options.reportFocus;
    const bool wantGles = request.profile == SDL_GL_CONTEXT_PROFILE_ES;
    if (graphics_.gles != wantGles || VersionNumber(graphics_) < request.major * 10 + request.minor) {
        error = "the context is " + graphics_.version;
        Close();
        return false;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);  // may be refused; the engine paces frames itself
    return true;
}

// Destroying the window also unloads SDL's GL library, so the next attempt may pick another.
void SdlWindow::Close() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    context_  = nullptr;
    window_   = nullptr;
    graphics_ = {};
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: Platform::Get().Quit(); break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != windowId()) return;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: RefreshSize(); break;  // a display of another density
        case SDL_WINDOWEVENT_FOCUS_GAINED: if (reportFocus_) SetPlatformFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: if (reportFocus_) SetPlatformFocus(false); break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
        // A window command, not game input: Alt+Enter must not also submit a menu.
        if (IsFullscreenToggle(event.key)) {
            if (event.key.repeat == 0) SetFullscreen(!fullscreen());
            return;
        }
        break;
    default: break;
    }
    input_.HandleEvent(event);
}

void SdlWindow::RefreshSize() {
    const glm::ivec2 drawable = drawableSize();
    input_.SetViewport(windowSize(), drawable);
    if (auto* platform = dynamic_cast<HeadlessPlatform*>(&Platform::Get())) platform->SetScreenSize(drawable.x, drawable.y);
}

}  // namespace engine
