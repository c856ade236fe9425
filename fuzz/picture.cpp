// The texture source's picture decoding: any bytes, as if a picture file.
#include <cstddef>
#include <cstdint>

#include "engine/services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (auto image = engine::decode_picture(data, size)) {
        // Every pixel the decoder says it made must be there.
        const std::size_t expected = static_cast<std::size_t>(image->width) * image->height * 4;
        if (image->width <= 0 || image->height <= 0 || image->rgba.size() != expected) __builtin_trap();
    }
    return 0;
}
