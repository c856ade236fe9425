#include "engine/picture_check.h"

#include <stb/stb_image.h>

#include <cstring>
#include <limits>

namespace engine {
namespace {

// Whether every Huffman table of a JPEG holds no more than the 256 codes a
// table has room for. stb_image builds a table from the 16 counts in front of
// it as they stand, so one whose counts add up to more writes past its end.
// The segments are found as the decoder finds them: a marker after 0xff, and
// in the coded data between them only markers that are not stuffed bytes or
// restarts; the tables of a segment are read as far as its length says, and
// a table's counts where the decoder would read them, past the end as zeros.
bool jpeg_tables_fit(const unsigned char* bytes, std::size_t size) {
    auto at_or_zero = [&](std::size_t i) -> std::size_t { return i < size ? bytes[i] : 0; };
    std::size_t at = 2;  // past the start of image
    while (at + 1 < size) {
        const unsigned char marker = bytes[at + 1];
        if (bytes[at] != 0xff || marker == 0xff) {
            ++at;  // coded data, a fill byte
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {
            at += 2;  // a stuffed byte, or a marker without a length
            continue;
        }
        if (marker == 0xd9 || size - at < 4) break;  // the end of the image, or of the bytes
        const std::size_t length = std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
        if (marker == 0xc4) {  // tables: a class and a number, 16 counts, the codes
            std::size_t table = at + 4;
            for (long left = static_cast<long>(length) - 2; left > 0;) {
                std::size_t codes = 0;
                for (std::size_t i = 1; i <= 16; ++i) codes += at_or_zero(table + i);
                if (codes > 256) return false;
                table += 17 + codes;
                left -= static_cast<long>(17 + codes);
            }
        }
        at += 2 + length;
    }
    return true;
}

// Whether every chunk of a PNG fits in the bytes there are, and its pixels do
// not start with an empty chunk. stb_image sets aside the room a chunk claims
// before it reads it, so a few bytes that claim a 2 GB chunk would ask for
// 2 GB; and it copies an empty first chunk of pixels to no room at all.
bool png_chunks_fit(const unsigned char* bytes, std::size_t size) {
    std::size_t at = 8;  // past the signature
    bool pixels = false;
    while (size - at >= 8) {  // a chunk: length, type, data, CRC
        const std::size_t length = std::size_t{bytes[at]} << 24 | std::size_t{bytes[at + 1]} << 16 |
                                   std::size_t{bytes[at + 2]} << 8 | std::size_t{bytes[at + 3]};
        if (length > size - at - 8) return false;
        if (std::memcmp(bytes + at + 4, "IDAT", 4) == 0) {
            if (length == 0 && !pixels) return false;
            pixels = true;
        }
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0 || length + 12 > size - at) break;
        at += 12 + length;
    }
    return true;
}

}  // namespace

PictureFormat picture_format(const unsigned char* bytes, std::size_t size) {
    static constexpr unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr unsigned char jpeg[3] = {0xff, 0xd8, 0xff};  // start of image, then a marker
    if (!bytes) return PictureFormat::other;
    if (size >= sizeof png && std::memcmp(bytes, png, sizeof png) == 0) return PictureFormat::png;
    if (size >= sizeof jpeg && std::memcmp(bytes, jpeg, sizeof jpeg) == 0) return PictureFormat::jpeg;
    return PictureFormat::other;
}

bool picture_size_in_bounds(int width, int height) {
    return width > 0 && height > 0 && width <= longest_picture_side && height <= longest_picture_side &&
           static_cast<long long>(width) * height <= most_picture_pixels;
}

bool picture_to_decode(const unsigned char* bytes, std::size_t size, int* width, int* height) {
    const PictureFormat format = picture_format(bytes, size);
    if (format == PictureFormat::other || size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    if (format == PictureFormat::png ? !png_chunks_fit(bytes, size) : !jpeg_tables_fit(bytes, size)) return false;
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &comp) || !picture_size_in_bounds(w, h))
        return false;
    *width = w;
    *height = h;
    return true;
}

}  // namespace engine
