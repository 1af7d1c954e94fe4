/*
 * Filters diagnostic lines by one process-wide level, escapes their control characters and writes
 * them to stderr. Write does the filtering and passes the text through Printable; AssertFailed
 * prints directly and ends the process.
 */
#include "engine/log/Log.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
LogLevel g_level = LogLevel::Info;
}  // namespace

void Log::SetLevel(LogLevel level) { g_level = level; }
LogLevel Log::Level() { return g_level; }

// Names match exactly, in lower case; level is left untouched when none does.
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

std::string Log::Printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    auto escape = [&out](unsigned char c) {
        // Room for a backslash, x, two digits and the terminator.
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += hex;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // C1 controls are U+0080..U+009F, in UTF-8 0xC2 followed by 0x80..0x9F.
        const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80;
        if (c < 0x20 || c == 0x7F) escape(c);
        else if (c1) escape(static_cast<unsigned char>(text[++i]));
        else out += static_cast<char>(c);
    }
    return out;
}

void Log::Write(LogLevel level, const char* subsystem, const std::string& text) {
    // Off is only a threshold: without the second test, a line written at Off would pass even when
    // logging is off.
    if (level < g_level || level == LogLevel::Off) return;
    const std::string line = Printable(text);
    if (subsystem && *subsystem) std::fprintf(stderr, "%s: %s\n", subsystem, line.c_str());
    else std::fprintf(stderr, "%s\n", line.c_str());
}

// Skips the level check, so the message appears even at Off.
void Log::AssertFailed(const char* subsystem, const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s: assertion failed: %s (%s:%d)\n", subsystem, condition, file, line);
    std::abort();
}

}  // namespace engine
