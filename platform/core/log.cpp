/*
 * Sends log lines to the installed sink, or to stderr when there is none. One mutex guards the
 * sink and the debug switch, and Write holds it during output too, so a sink must not call back
 * into Log.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool& DebugEnabled() {
    static bool on = true;
    return on;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(LogMutex());
    if (level == LogLevel::Debug && !DebugEnabled()) return;
    if (CurrentSink()) {
        CurrentSink()(level, line);
        return;
    }
    // A string_view need not end in a zero byte, so the precision limits how much is printed.
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                 static_cast<int>(line.size()), line.data());
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    CurrentSink() = std::move(sink);
}

void Log::SetDebugEnabled(bool enabled) {
    std::lock_guard lock(LogMutex());
    DebugEnabled() = enabled;
}

void Log::Reset() {
    std::lock_guard lock(LogMutex());
    CurrentSink() = nullptr;
    DebugEnabled() = true;
}

}  // namespace engine
