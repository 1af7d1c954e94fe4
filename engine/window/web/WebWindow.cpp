/*
 * Creates the WebGL 2 context on the canvas, passes the page's focus and visibility events to the
 * input and the platform, and keeps the canvas's pixel size in step with its layout. Create makes
 * the context current before it reads the GL strings, then registers the callbacks with a pointer
 * to the window's own input, then takes the first size. PumpEvents repeats the size check. The
 * destructor clears the callbacks before the input they point to goes away.
 */
#include "engine/window/web/WebWindow.h"

#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"

#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <cmath>

namespace engine {

namespace {

// Needs a current context. A null answer becomes an empty string, since a std::string must not be
// built from null.
std::string GlString(unsigned name) {
    const unsigned char* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

void SetPlatformFocus(bool focused) {
    if (auto* platform = dynamic_cast<HeadlessPlatform*>(&Platform::Get())) platform->SetFocus(focused);
    else Platform::NotifyFocus(focused);
}

WebInput& InputOf(void* user) { return *static_cast<WebInput*>(user); }

// Serves both focus and blur, told apart by the event type. Keys are let go before the platform
// hears of the loss.
EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
    const bool focused = type == EMSCRIPTEN_EVENT_FOCUS;
    if (!focused) InputOf(user).FocusLost();
    SetPlatformFocus(focused);
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    if (e->hidden) InputOf(user).FocusLost();
    SetPlatformFocus(!e->hidden);
    return EM_FALSE;
}

}  // namespace

// input_ is built from a pointer into selector_, so selector_ has to stay declared before it:
// members are initialised in declaration order.
WebWindow::WebWindow(const char* canvasSelector) : selector_(canvasSelector), input_(selector_.c_str()) {}

std::unique_ptr<WebWindow> WebWindow::Create(const char* canvasSelector, std::string& error) {
    std::unique_ptr<WebWindow> window(new WebWindow(canvasSelector));
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha        = EM_FALSE;
    attributes.depth        = EM_TRUE;
    attributes.antialias    = EM_FALSE;  // software renderers pay dearly for it
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    window->context_ = emscripten_webgl_create_context(window->selector_.c_str(), &attributes);
    // A handle of zero or below means that creation failed. Returning here destroys the half-made
    // window, whose destructor checks the handle before freeing a context.
    if (window->context_ <= 0 || emscripten_webgl_make_context_current(window->context_) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "this browser has no WebGL 2";
        return nullptr;
    }
    window->renderer_    = GlString(GL_RENDERER);
    window->vendor_      = GlString(GL_VENDOR);
    window->description_ = window->renderer_ + " / " + window->vendor_ + " / " + GlString(GL_VERSION);
    // This address stays valid because the window lives on the heap and cannot be copied.
    void* input = &window->input_;
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, input, EM_TRUE, OnFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, input, EM_TRUE, OnFocus);
    emscripten_set_visibilitychange_callback(input, EM_TRUE, OnVisibility);
    window->RefreshSize();
    return window;
}

WebWindow::~WebWindow() {
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void* WebWindow::GetProcAddress(const char* name) { return emscripten_webgl_get_proc_address(name); }

void WebWindow::PumpEvents() { RefreshSize(); }

void WebWindow::RefreshSize() {
    double cssWidth  = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
    const double     ratio = emscripten_get_device_pixel_ratio();
    // Rounded to whole pixels, at least 1 each way: 333 CSS pixels at ratio 1.5 give 499.5, so
    // 500, and a collapsed canvas gives 1.
    const glm::ivec2 size(std::max(1L, std::lround(cssWidth * ratio)), std::max(1L, std::lround(cssHeight * ratio)));
    const glm::vec2  css(static_cast<float>(cssWidth), static_cast<float>(cssHeight));
    // Both sizes are compared, because 800 CSS pixels at ratio 1 and 400 at ratio 2 give the same
    // drawable but scale mouse positions differently. Leaving early also matters because setting a
    // canvas's size clears it, even to the same value.
    if (size == drawable_ && css == css_) return;
    drawable_ = size;
    css_      = css;
    emscripten_set_canvas_element_size(selector_.c_str(), size.x, size.y);
    input_.SetViewport(css, size);
    if (auto* platform = dynamic_cast<HeadlessPlatform*>(&Platform::Get())) platform->SetScreenSize(size.x, size.y);
}

}  // namespace engine
