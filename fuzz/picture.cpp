// The picture decoding of the texture source and of the decoding worker: any
// bytes, as if a picture file.
#include <cstddef>
#include <cstdint>

#include "engine/mapped_decode.h"
#include "engine/picture_check.h"
#include "engine/services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (auto image = engine::decode_picture(data, size)) {
        // Every pixel the decoder says it made must be there.
        const std::size_t expected = static_cast<std::size_t>(image->width) * image->height * 4;
        if (image->width <= 0 || image->height <= 0 || image->rgba.size() != expected) __builtin_trap();
    }
    int w = 0, h = 0;
    if (engine::picture_to_decode(data, size, &w, &h)) {
        if (!engine::picture_size_in_bounds(w, h)) __builtin_trap();
        // The worker's room is made from the header's size, as the store of decoded pictures makes it.
        engine::Image room;
        room.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        if (engine::decode_picture_into(data, size, room) && (room.width != w || room.height != h)) __builtin_trap();
    }
    return 0;
}
