#pragma once
// Plain debug and error lines. Everything goes to stderr by default; tests and
// the windowed game may install a sink. Never pass a secret, a login id, a
// token, a password, an e-mail or a whole profile to these functions.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    template <typename... Args>
    static void Debugf(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view line);

    // Replaces where lines go; an empty sink restores stderr. Thread-safe.
    static void SetSink(Sink sink);
    // Suppresses debug lines (errors still pass). Used by quiet programs.
    static void SetDebugEnabled(bool enabled);
    // Back to stderr with debug lines on.
    static void Reset();
};

}  // namespace engine
