#include "engine/log/Log.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
LogLevel g_level = LogLevel::Info;
}  // namespace

void Log::SetLevel(LogLevel level) { g_level = level; }
LogLevel Log::Level() { return g_level; }

bool Log::ParseLevel(const std::string& name, LogLevel& level) {
    static const struct {
        const char* name;
        LogLevel    level;
    } kNames[] = {{"debug", LogLevel::Debug}, {"info", LogLevel::Info}, {"warning", LogLevel::Warning},
                  {"error", LogLevel::Error}, {"off", LogLevel::Off}};
    for (const auto& n : kNames)
        if (name == n.name) {
            level = n.level;
            return true;
        }
    return false;
}

void Log::Write(LogLevel level, const char* subsystem, const std::string& text) {
    if (level < g_level || level == LogLevel::Off) return;
    if (subsystem && *subsystem) std::fprintf(stderr, "%s: %s\n", subsystem, text.c_str());
    else std::fprintf(stderr, "%s\n", text.c_str());
}

void Log::AssertFailed(const char* subsystem, const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s: assertion failed: %s (%s:%d)\n", subsystem, condition, file, line);
    std::abort();
}

}  // namespace engine
