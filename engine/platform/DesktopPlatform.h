#pragma once

#include "engine/platform/HeadlessPlatform.h"

#include <string>

namespace engine {

// The platform of the game on a desktop: opens links with the desktop's opener and
// describes the real machine. Screen and focus are fed in by the window backend.
class DesktopPlatform : public HeadlessPlatform {
public:
    // Only web and mail links: anything else (file:, javascript:, a custom handler) could
    // make the opener run local programs.
    static bool IsOpenableURL(const std::string& url);

    std::string PlatformName() const override;
    // Starts "xdg-open URL" without a shell and without waiting for it.
    bool        OpenURL(const std::string& url) override;
    std::string DeviceModel() const override;
    std::string OperatingSystem() const override;
    std::string DeviceName() const override;  // the host name
    std::string DeviceType() const override { return "Desktop"; }
};

}  // namespace engine
