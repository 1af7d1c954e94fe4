/*
 * Answers platform queries from member fields that setters change, so no screen or desktop is
 * needed. Two calls reach beyond the object: a focus change goes out to Platform's listeners, and
 * the device id is computed from Platform's data dir and application name.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/platform/Platform.h"

namespace engine {

std::string HeadlessPlatform::PlatformName() const { return "Headless"; }

int HeadlessPlatform::ScreenWidth() const { return screenWidth_; }

int HeadlessPlatform::ScreenHeight() const { return screenHeight_; }

float HeadlessPlatform::ScreenDpi() const { return screenDpi_; }

bool HeadlessPlatform::HasFocus() const { return focus_; }

bool HeadlessPlatform::OpenURL(const std::string& url) {
    openedUrls_.push_back(url);
    return true;
}

void HeadlessPlatform::Quit() { quitRequested_ = true; }

bool HeadlessPlatform::QuitRequested() const { return quitRequested_; }

std::string HeadlessPlatform::DeviceUniqueIdentifier() const {
    // An empty deviceId_ means not computed yet. Later changes to the data dir or application name
    // do not alter a kept id.
    if (deviceId_.empty()) deviceId_ = DeviceId(machineIdPath_, Platform::DataDir(), Platform::ApplicationName());
    return deviceId_;
}

std::string HeadlessPlatform::DeviceModel() const { return "Headless"; }

std::string HeadlessPlatform::OperatingSystem() const { return "Headless"; }

std::string HeadlessPlatform::GraphicsDeviceName() const { return graphicsDeviceName_; }

void HeadlessPlatform::SetScreenSize(int width, int height) {
    screenWidth_  = width;
    screenHeight_ = height;
}

void HeadlessPlatform::SetScreenDpi(float dpi) { screenDpi_ = dpi; }

void HeadlessPlatform::SetFocus(bool focus) {
    if (focus == focus_) return;
    // Stored before notifying, so a listener that asks HasFocus() gets the new value.
    focus_ = focus;
    Platform::NotifyFocus(focus);
}

void HeadlessPlatform::SetGraphicsDeviceName(const std::string& name) { graphicsDeviceName_ = name; }

void HeadlessPlatform::SetMachineIdPath(const std::string& path) {
    machineIdPath_ = path;
    // Makes the next request compute the id from the new path.
    deviceId_.clear();
}

const std::vector<std::string>& HeadlessPlatform::openedUrls() const { return openedUrls_; }

}  // namespace engine
