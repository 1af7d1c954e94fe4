/*
 * Keeps the platform services in use, the focus and quit listeners, the data dir and the
 * application name in one record held by the current Context. The static methods of Platform find
 * that record through Data() on each call and keep nothing of their own. Listeners of both kinds
 * share one list and one id counter, and a notification walks a copy of that list.
 */
#include "engine/platform/Platform.h"
#include "engine/context/Context.h"

#include "engine/platform/HeadlessPlatform.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace engine {

namespace {

constexpr const char* defaultApplicationName = "engine";

struct Listener {
    int                       id;
    std::function<void(bool)> focus;
    std::function<void()>     quit;
    bool                      removed = false;
};

struct PlatformData {
    std::unique_ptr<PlatformServices> services = std::make_unique<HeadlessPlatform>();
    std::vector<std::shared_ptr<Listener>> listeners;
    int                               lastListenerId = 0;
    std::string                       dataDir;
    std::string                       applicationName = defaultApplicationName;
};

PlatformData& Data() {
    // Being local to this function, this type is distinct from a Slot declared in another
    // function.
    struct Slot {
        PlatformData data;
    };
    return Context::Current().Get<Slot>().data;
}

// The id passed in is a placeholder that is overwritten here; the first listener gets 1.
int AddListener(Listener listener) {
    listener.id = ++Data().lastListenerId;
    Data().listeners.push_back(std::make_shared<Listener>(std::move(listener)));
    return Data().lastListenerId;
}

// Listeners may add or remove listeners while being called: the ones added are called
// from the next notification on, the ones removed are not called any more, and the
// snapshot keeps a listener that removes itself alive until it returns.
template <typename Call>
void NotifyAll(Call call) {
    // Walking the live vector would break as soon as a listener added another and the vector
    // reallocated.
    const std::vector<std::shared_ptr<Listener>> snapshot = Data().listeners;
    for (const auto& listener : snapshot)
        if (!listener->removed) call(*listener);
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

PlatformServices& Platform::Get() { return *Data().services; }

// The assignment destroys the previous services, so a reference taken from Get() earlier must not
// be used afterwards.
void Platform::Set(std::unique_ptr<PlatformServices> services) {
    Data().services = services ? std::move(services) : std::make_unique<HeadlessPlatform>();
}

int Platform::AddFocusListener(std::function<void(bool)> listener) { return AddListener({0, std::move(listener), {}}); }

int Platform::AddQuitListener(std::function<void()> listener) { return AddListener({0, {}, std::move(listener)}); }

void Platform::RemoveListener(int id) {
    auto& listeners = Data().listeners;
    // Marking comes before erasing because a notification under way holds its own pointers to the
    // listeners and sees only the flag.
    for (const auto& l : listeners)
        if (l->id == id) l->removed = true;
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [](const auto& l) { return l->removed; }),
                    listeners.end());
}

void Platform::NotifyFocus(bool focused) {
    NotifyAll([focused](const Listener& listener) {
        // Quit listeners are in the list too, with an empty focus function; calling that would
        // throw.
        if (listener.focus) listener.focus(focused);
    });
}

void Platform::NotifyQuit() {
    NotifyAll([](const Listener& listener) {
        if (listener.quit) listener.quit();
    });
}

void Platform::SetDataDir(const std::string& dir) { Data().dataDir = dir; }

const std::string& Platform::DataDir() { return Data().dataDir; }

std::string Platform::DefaultDataDir(const std::string& applicationName) {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    const std::string xdgDataHome = Environment("XDG_DATA_HOME");
    // For "game", "/data" gives "/data/game"; a value of "data" is passed over, and HOME "/home/u"
    // gives "/home/u/.local/share/game".
    if (!xdgDataHome.empty() && xdgDataHome[0] == '/') return xdgDataHome + "/" + applicationName;
    const std::string home = Environment("HOME");
    return (home.empty() ? std::string(".") : home) + "/.local/share/" + applicationName;
}

void Platform::SetApplicationName(const std::string& name) { Data().applicationName = name; }

const std::string& Platform::ApplicationName() { return Data().applicationName; }

// The id counter is left running, so an old id cannot remove a listener added after the reset.
void Platform::Reset() {
    PlatformData& data = Data();
    data.services      = std::make_unique<HeadlessPlatform>();
    data.listeners.clear();
    data.dataDir         = {};
    data.applicationName = defaultApplicationName;
}

}  // namespace engine
