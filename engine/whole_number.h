#pragma once
// A number read from a file becomes an integer only through here. A file can
// say anything (3e9, -1e39, nan), and converting a float whose whole part an
// int cannot hold is undefined, so the range is checked on the float first.

#include <cmath>
#include <optional>

namespace engine {

// The whole part of `value` (its fraction dropped, towards zero) when that
// lies from `lowest` to `highest`; nothing when it does not, or when `value`
// is infinite or NaN.
inline std::optional<int> whole_number(double value, int lowest, int highest) {
    const double whole = std::trunc(value);
    if (!(whole >= lowest && whole <= highest)) return std::nullopt;  // NaN fails both
    return static_cast<int>(whole);
}

}  // namespace engine
