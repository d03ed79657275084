/*
 * Formats a message, strips its trailing newlines and hands it to the installed sink or, with
 * none, to standard error in a single write. Both printf-style entry points end in vornLogText,
 * and one mutex guards the sink.
 */
#include "platform/foundation/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace vorn {

namespace {

std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

std::string formatted(const char* format, std::va_list args) {
    std::va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // writing pass.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0) return std::string();
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

}  // namespace

void vornLogText(std::string_view text) {
    std::string line(text);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    // Copied so that the sink runs unlocked and may itself log or call setLogSink without
    // deadlock.
    LogSink sink;
    {
        std::lock_guard lock(logMutex());
        sink = currentSink();
    }
    if (sink) {
        sink(line);
        return;
    }
    const std::string out = "Vorn: " + line + "\n";
    std::fwrite(out.data(), 1, out.size(), stderr);
}

void vornLog(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = formatted(format, args);
    va_end(args);
    vornLogText(text);
}

void vornInternalError(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = formatted(format, args);
    va_end(args);
    vornLogText("internal error: " + text);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(logMutex());
    return std::exchange(currentSink(), std::move(sink));
}

}  // namespace vorn
