/*
 * Turns printf-style arguments into a string, returned to the caller or sent to the log sink,
 * using a stack buffer first and formatting again when the result does not fit.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/services.h"

namespace engine {
namespace {

std::string vformat(const char* fmt, va_list args) {
    char small[512];
    va_list copy;
    // Formatting uses up a va_list, so the first pass takes a copy and leaves args for the second.
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return {};
    // n leaves out the terminator: 511 characters fit, 512 do not.
    if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
    constexpr int limit = 64 * 1024;
    std::string out(static_cast<std::size_t>(n < limit ? n : limit), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

}  // namespace

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = vformat(fmt, args);
    va_end(args);
    return out;
}

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = vformat(fmt, args);
    va_end(args);
    log_sink().write(line);
}

}  // namespace engine
