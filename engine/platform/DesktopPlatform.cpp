#include "engine/platform/DesktopPlatform.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <fstream>

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {

namespace {

constexpr const char* urlOpener         = "xdg-open";
constexpr const char* productNamePath   = "/sys/class/dmi/id/product_name";
constexpr const char* fallbackModelName = "PC";
constexpr const char* openableSchemes[] = {"http://", "https://", "mailto:"};

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// How the opener starts: with default signal handling, no blocked signals, and none of
// the game's files beyond the standard streams. Made before forking, so that the child
// only has to spawn and leave.
struct OpenerSettings {
    posix_spawnattr_t          attributes;
    posix_spawn_file_actions_t fileActions;

    OpenerSettings() {
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_init(&fileActions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        posix_spawn_file_actions_addclosefrom_np(&fileActions, STDERR_FILENO + 1);
#endif
    }
    ~OpenerSettings() {
        posix_spawn_file_actions_destroy(&fileActions);
        posix_spawnattr_destroy(&attributes);
    }
    OpenerSettings(const OpenerSettings&)            = delete;
    OpenerSettings& operator=(const OpenerSettings&) = delete;
};

// Runs in the forked child: starts the opener as a grandchild and leaves at once, so the
// opener is adopted and reaped by init while the game only waits for this brief child.
[[noreturn]] void SpawnOpenerAndExit(const OpenerSettings& settings, char* const argv[]) {
    pid_t opener = 0;
    const int result = posix_spawnp(&opener, urlOpener, &settings.fileActions, &settings.attributes, argv, environ);
    _exit(result == 0 ? 0 : 1);
}

bool WaitForChild(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool DesktopPlatform::IsOpenableURL(const std::string& url) {
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7f) return false;  // no spaces or control characters anywhere
    }
    for (const char* scheme : openableSchemes) {
        if (StartsWithNoCase(url, scheme)) return url.size() > std::char_traits<char>::length(scheme);
    }
    return false;
}

std::string DesktopPlatform::PlatformName() const { return "Linux"; }

bool DesktopPlatform::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) return false;
    const OpenerSettings settings;
    std::string          opener = urlOpener;
    std::string          target = url;
    char* const          argv[] = {opener.data(), target.data(), nullptr};
    const pid_t          child  = fork();
    if (child < 0) return false;
    if (child == 0) SpawnOpenerAndExit(settings, argv);
    return WaitForChild(child);
}

std::string DesktopPlatform::DeviceModel() const {
    std::ifstream in(productNamePath);
    std::string   model;
    std::getline(in, model);
    const auto end = model.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? fallbackModelName : model.substr(0, end + 1);
}

std::string DesktopPlatform::OperatingSystem() const {
    utsname system{};
    if (uname(&system) != 0) return PlatformName();
    return std::string(system.sysname) + " " + system.release;
}

std::string DesktopPlatform::DeviceName() const {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

}  // namespace engine
