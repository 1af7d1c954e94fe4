#pragma once

#include "engine/platform/DesktopPlatform.h"
#include "engine/window/SdlWindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What telemetry says about the machine and its graphics.
struct DeviceDescription {
    std::string              deviceModel;
    std::string              operatingSystem;
    std::string              graphicsDeviceName;     // GL_RENDERER
    std::string              graphicsDeviceVendor;   // GL_VENDOR
    std::string              graphicsDeviceVersion;  // GL_VERSION
    int                      systemMemorySize = 0;   // MiB
    int                      processorCount   = 0;
    std::vector<std::string> padNames;               // game controllers connected now
};

// The desktop platform with an SDL window. The window keeps the screen size equal to its
// drawable size; focus and density are asked of the window while it exists.
class SdlPlatform : public DesktopPlatform {
public:
    static constexpr float fallbackDpi = 96.0f;

    // Takes the window's drawable size and graphics description; does not keep the window.
    explicit SdlPlatform(const SdlWindow& window);

    float ScreenDpi() const override;  // of the window's display; fallbackDpi when it does not say
    bool  HasFocus() const override;   // input focus; false once the window is gone

    std::string GraphicsDeviceType() const override { return graphics_.gles ? "OpenGLES3" : "OpenGLCore"; }
    std::string GraphicsDeviceVendor() const override { return graphics_.vendor; }

    DeviceDescription Describe() const;

private:
    uint32_t            windowId_;
    GraphicsDescription graphics_;
};

}  // namespace engine
