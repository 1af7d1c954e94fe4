#pragma once

#include "engine/platform/DesktopPlatform.h"
#include "engine/window/web/WebWindow.h"

#include <string>

namespace engine {

// The platform of the game in a browser tab: links open in a new tab, the machine is described as
// far as the browser tells (its user agent), and screen size and focus come from the window.
class WebPlatform : public DesktopPlatform {
public:
    static constexpr const char* name = "WebGL";

    explicit WebPlatform(const WebWindow& window);  // takes the drawable size and the GPU's names

    std::string PlatformName() const override { return name; }
    bool        OpenURL(const std::string& url) override;  // web and mail links only, as on desktops
    std::string DeviceModel() const override;              // navigator.userAgent
    std::string OperatingSystem() const override;          // navigator.platform
    std::string DeviceName() const override { return ""; }
    std::string GraphicsDeviceType() const override { return "WebGL2"; }
    std::string GraphicsDeviceVendor() const override { return vendor_; }
    float       ScreenDpi() const override;                 // 96 per CSS inch times devicePixelRatio

private:
    std::string vendor_;
};

}  // namespace engine
