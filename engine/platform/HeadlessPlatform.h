#pragma once

#include "engine/platform/DeviceId.h"
#include "engine/platform/PlatformServices.h"

#include <string>
#include <vector>

namespace engine {

// Platform services without a window or a desktop: everything is settable, nothing is
// started. The default platform, and the base of the real ones.
class HeadlessPlatform : public PlatformServices {
public:
    static constexpr int   defaultScreenWidth  = 1280;
    static constexpr int   defaultScreenHeight = 720;
    static constexpr float defaultScreenDpi    = 96.0f;

    std::string PlatformName() const override;
    int         ScreenWidth() const override;
    int         ScreenHeight() const override;
    float       ScreenDpi() const override;
    bool        HasFocus() const override;
    bool        OpenURL(const std::string& url) override;  // records the URL, opens nothing
    void        Quit() override;
    bool        QuitRequested() const override;
    // Worked out on first use from the machine id and Platform::DataDir(), then kept.
    std::string DeviceUniqueIdentifier() const override;
    std::string DeviceModel() const override;
    std::string OperatingSystem() const override;
    std::string GraphicsDeviceName() const override;

    void SetScreenSize(int width, int height);
    void SetScreenDpi(float dpi);
    void SetFocus(bool focus);  // tells the focus listeners when it changes
    void SetGraphicsDeviceName(const std::string& name);
    void SetMachineIdPath(const std::string& path);  // for tests; the system's file by default

    const std::vector<std::string>& openedUrls() const;

private:
    int                      screenWidth_        = defaultScreenWidth;
    int                      screenHeight_       = defaultScreenHeight;
    float                    screenDpi_          = defaultScreenDpi;
    bool                     focus_              = true;
    bool                     quitRequested_      = false;
    std::string              graphicsDeviceName_ = "Null graphics device";
    std::string              machineIdPath_      = systemMachineIdPath;
    mutable std::string      deviceId_;
    std::vector<std::string> openedUrls_;
};

}  // namespace engine
