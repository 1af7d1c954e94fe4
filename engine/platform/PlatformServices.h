#pragma once

#include <string>

namespace engine {

// PlatformName() of the ports that have platform-specific services (stores, message files).
namespace platform_names {
inline constexpr const char* iOS     = "iOS";
inline constexpr const char* Android = "Android";
}  // namespace platform_names

// Application and device services: what the game asks of the machine it runs on.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    virtual std::string PlatformName() const = 0;  // "Linux", "Headless", ...
    virtual int         ScreenWidth() const  = 0;  // pixels
    virtual int         ScreenHeight() const = 0;  // pixels
    virtual float       ScreenDpi() const    = 0;
    virtual bool        HasFocus() const     = 0;

    // False when the URL is refused or nothing could be started to open it.
    virtual bool OpenURL(const std::string& url) = 0;
    // Asks the application to end; the main loop checks QuitRequested.
    virtual void Quit()                = 0;
    virtual bool QuitRequested() const = 0;

    // 32 lowercase hex digits, the same in every run on this machine and data dir.
    virtual std::string DeviceUniqueIdentifier() const = 0;
    virtual std::string DeviceModel() const            = 0;
    virtual std::string OperatingSystem() const        = 0;
    virtual std::string GraphicsDeviceName() const     = 0;

    // More device facts, for telemetry only: "" (or a negative number) when the platform cannot tell.
    virtual std::string DeviceName() const { return ""; }
    virtual std::string DeviceType() const { return ""; }  // "Desktop", "Handheld", ...
    virtual int         GraphicsDeviceID() const { return -1; }
    virtual std::string GraphicsDeviceType() const { return ""; }  // the graphics interface: "OpenGLES3", ...
    virtual std::string GraphicsDeviceVendor() const { return ""; }
    virtual int         GraphicsMemorySize() const { return -1; }  // MiB
};

}  // namespace engine
