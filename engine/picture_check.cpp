#include "engine/picture_check.h"

#include <cstring>

#include "engine/services.h"

namespace engine {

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
    if (picture_format(bytes, size) == PictureFormat::other) return false;
    int w = 0, h = 0;
    if (!decodable_picture(bytes, size, &w, &h) || !picture_size_in_bounds(w, h)) return false;
    *width = w;
    *height = h;
    return true;
}

}  // namespace engine
