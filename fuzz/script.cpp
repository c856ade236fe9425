// The desktop host's script reader: any text, as if a script file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "hosts/desktop/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const desktop::ParseResult result = desktop::parse_script(std::string(reinterpret_cast<const char*>(data), size));
    for (const desktop::ScriptEvent& e : result.script.events) {
        // What a run does with each event: its frame and its name.
        if (!(e.time >= 0 && e.time <= desktop::longest_run)) __builtin_trap();
        if (desktop::frame_of(e.time) < 0 || !desktop::kind_name(e.kind)) __builtin_trap();
        for (float v : {e.x, e.y, e.x1, e.y1})
            if (!std::isfinite(v)) __builtin_trap();
    }
    return 0;
}
