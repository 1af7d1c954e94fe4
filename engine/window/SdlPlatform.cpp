/*
 * Answers questions about screen, focus and machine, mostly by asking SDL. The constructor copies
 * the window's id and graphics strings, so nothing here holds on to the SdlWindow itself. Density
 * and focus look the window up by that id on each call and fall back once SDL no longer knows it.
 */
#include "engine/window/SdlPlatform.h"

#include <SDL2/SDL.h>

namespace engine {

SdlPlatform::SdlPlatform(const SdlWindow& window) : windowId_(window.windowId()), graphics_(window.graphics()) {
    const glm::ivec2 drawable = window.drawableSize();
    SetScreenSize(drawable.x, drawable.y);
    SetScreenDpi(fallbackDpi);
    SetGraphicsDeviceName(graphics_.renderer);
}

// Asked each time: the window may move to a display of another density.
float SdlPlatform::ScreenDpi() const {
    SDL_Window* window = SDL_GetWindowFromID(windowId_);
    float       dpi    = 0.0f;
    // The null test comes first, so a vanished window never reaches the display query.
    if (window == nullptr || SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) != 0) {
        return fallbackDpi;
    }
    // A query that succeeds but reports 0 also ends in the fallback, so callers can divide by the
    // result.
    return dpi > 0.0f ? dpi : fallbackDpi;
}

bool SdlPlatform::HasFocus() const {
    SDL_Window* window = SDL_GetWindowFromID(windowId_);
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

DeviceDescription SdlPlatform::Describe() const {
    DeviceDescription description;
    description.deviceModel           = DeviceModel();
    description.operatingSystem       = OperatingSystem();
    description.graphicsDeviceName    = graphics_.renderer;
    description.graphicsDeviceVendor  = graphics_.vendor;
    description.graphicsDeviceVersion = graphics_.version;
    description.systemMemorySize      = SDL_GetSystemRAM();
    description.processorCount        = SDL_GetCPUCount();
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        if (!SDL_IsGameController(device)) continue;
        const char* name = SDL_GameControllerNameForIndex(device);
        // A std::string must not be built from null, hence the substitute name.
        description.padNames.emplace_back(name != nullptr ? name : SdlInput::unnamedPadName);
    }
    return description;
}

}  // namespace engine
