#pragma once
// One-line diagnostics on standard error, each prefixed with the program's
// name. Inconsistencies of the program's own state are logged through
// vornInternalError, whose lines begin "internal error:".

#include <functional>
#include <string>
#include <string_view>

namespace vorn {

void vornLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void vornLogText(std::string_view text);
void vornInternalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Sends every line (without prefix or newline) to sink in place of standard
// error; an empty sink restores standard error. Returns the sink it replaced.
using LogSink = std::function<void(const std::string& line)>;
LogSink setLogSink(LogSink sink);

}  // namespace vorn
