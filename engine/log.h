#pragma once
// The engine's debug log: printf-style lines handed to the log service.

#include <string>

namespace engine {

// Formats like printf. Never throws; an over-long result is cut.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Writes one line to the log service (stderr when none is installed).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
