// The progress record reader: any text, as if the file a player's progress
// is kept in. What it takes must be progress a game could reach, which the
// game writes back as a record that reads as the same progress.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cases/progress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const progress::Reading r = progress::read_record(text);
    if (!r.state) {
        if (r.problem.empty()) __builtin_trap();
        return 0;
    }
    const progress::State& s = *r.state;
    if (s.hint < 0 || s.hint > progress::hints_at_start) __builtin_trap();
    if (s.complete.size() != static_cast<std::size_t>(progress::case_count())) __builtin_trap();
    for (int k = 0; k < progress::case_count(); ++k) {
        if (s.complete[k] != 0 && s.complete[k] != 1) __builtin_trap();
        if (k > 0 && s.complete[k] == 1 && s.complete[k - 1] == 0) __builtin_trap();  // a locked case opened
    }
    const progress::Reading again = progress::read_record(progress::record(s));
    if (!again.state || !(*again.state == s)) __builtin_trap();
    return 0;
}
