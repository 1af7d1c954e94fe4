#pragma once

#include "engine/window/web/WebInput.h"

#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

// The page's canvas and its WebGL 2 context (the browser's OpenGL ES 3.0). The canvas fills the
// space the page gives it at the screen's own density: its drawable size follows the CSS size times
// devicePixelRatio, checked at every PumpEvents. Focus leaving the page (another tab, another window)
// reaches the platform's focus flag and lets go of every key and touch. One per page.
class WebWindow {
public:
    // Null, with `error` saying why, when the browser has no WebGL 2.
    static std::unique_ptr<WebWindow> Create(const char* canvasSelector, std::string& error);
    ~WebWindow();
    WebWindow(const WebWindow&)            = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    static void* GetProcAddress(const char* name);  // for the renderer's GL loader

    const std::string& rendererDescription() const { return description_; }  // "renderer / vendor / version"
    const std::string& vendor() const { return vendor_; }
    const std::string& renderer() const { return renderer_; }
    glm::ivec2         drawableSize() const { return drawable_; }

    void      PumpEvents();  // resize; input events arrive by themselves between frames
    WebInput& input() { return input_; }

private:
    explicit WebWindow(const char* canvasSelector);
    void RefreshSize();

    std::string selector_;
    WebInput    input_;
    intptr_t    context_ = 0;
    glm::ivec2  drawable_{0};
    glm::vec2   css_{0.0f};
    std::string description_;
    std::string vendor_;
    std::string renderer_;
};

}  // namespace engine
