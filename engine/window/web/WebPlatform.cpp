#include "engine/window/web/WebPlatform.h"

#include <emscripten/emscripten.h>

// EM_ASM names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
#include <emscripten/html5.h>

#include <cstdlib>

namespace engine {

namespace {

constexpr float cssDpi = 96.0f;

// A string the page computes; "" when it throws.
std::string PageString(const char* script) {
    char*       text = emscripten_run_script_string(script);
    std::string result = text != nullptr ? text : "";
    return result;
}

}  // namespace

WebPlatform::WebPlatform(const WebWindow& window) : vendor_(window.vendor()) {
    SetScreenSize(window.drawableSize().x, window.drawableSize().y);
    SetGraphicsDeviceName(window.renderer());
}

bool WebPlatform::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) return false;
    // noopener: the opened page gets no handle on the game's.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;  // with noopener the browser tells nothing of the new tab, blocked or not
}

std::string WebPlatform::DeviceModel() const {
    return PageString("typeof navigator !== 'undefined' ? String(navigator.userAgent) : ''");
}

std::string WebPlatform::OperatingSystem() const {
    return PageString("typeof navigator !== 'undefined' ? String(navigator.platform) : ''");
}

float WebPlatform::ScreenDpi() const { return cssDpi * static_cast<float>(emscripten_get_device_pixel_ratio()); }

}  // namespace engine
