#pragma once

#include <string>

namespace engine {

// The one way the engine and the game write diagnostics. Rules:
// - Every line names its subsystem and has a level; lines under the current level are dropped.
// - A line is written as "subsystem: text"; an empty subsystem writes the text alone (for texts that are
//   the system's own and must read exactly so). Lines go to stderr, never stdout (the run summary).
// - Text from files and servers may hold control characters (a terminal's escape codes): every line is
//   written through Printable, so they show as \xNN and a line stays one line.
// - ENGINE_ASSERT checks an invariant in debug builds and in builds with SKARVERS_ASSERTS; a broken one is
//   logged as an error with its place and aborts. In other builds the condition is not evaluated.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
public:
    static void     SetLevel(LogLevel level);
    static LogLevel Level();
    static bool     ParseLevel(const std::string& name, LogLevel& level);  // "debug" "info" "warning" "error" "off"

    static std::string Printable(const std::string& text);  // C0, DEL and C1 controls as \xNN
    static void Write(LogLevel level, const char* subsystem, const std::string& text);
    static void Debug(const char* subsystem, const std::string& text)   { Write(LogLevel::Debug, subsystem, text); }
    static void Info(const char* subsystem, const std::string& text)    { Write(LogLevel::Info, subsystem, text); }
    static void Warning(const char* subsystem, const std::string& text) { Write(LogLevel::Warning, subsystem, text); }
    static void Error(const char* subsystem, const std::string& text)   { Write(LogLevel::Error, subsystem, text); }

    [[noreturn]] static void AssertFailed(const char* subsystem, const char* condition, const char* file, int line);
};

}  // namespace engine

#if !defined(NDEBUG) || defined(SKARVERS_ASSERTS)
#define ENGINE_ASSERT(subsystem, condition) \
    ((condition) ? static_cast<void>(0) : ::engine::Log::AssertFailed(subsystem, #condition, __FILE__, __LINE__))
#else
#define ENGINE_ASSERT(subsystem, condition) static_cast<void>(0)
#endif
