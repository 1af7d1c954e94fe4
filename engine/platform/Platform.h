#pragma once

#include "engine/platform/PlatformServices.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

// The current platform services and the application-wide platform events.
class Platform {
public:
    static PlatformServices& Get();  // a HeadlessPlatform until Set says otherwise
    static void Set(std::unique_ptr<PlatformServices> services);  // null: back to a fresh HeadlessPlatform

    // The ids are unique over both kinds, so one RemoveListener serves both.
    static int  AddFocusListener(std::function<void(bool)> listener);
    static int  AddQuitListener(std::function<void()> listener);
    static void RemoveListener(int id);
    // Called by backends and the engine. A listener removed while others are being
    // called is not called any more; one added is called from the next notification.
    static void NotifyFocus(bool focused);
    static void NotifyQuit();

    static void               SetDataDir(const std::string& dir);
    static const std::string& DataDir();  // empty until set: nothing is stored
    // Where the data dir goes by default: $XDG_DATA_HOME/<name>, else ~/.local/share/<name>.
    static std::string        DefaultDataDir(const std::string& applicationName);
    // Set once at boot, before the device id is first asked for: the id depends on it.
    static void               SetApplicationName(const std::string& name);
    static const std::string& ApplicationName();

    static void Reset();  // for tests: headless platform, no listeners, no data dir, default name
};

}  // namespace engine
