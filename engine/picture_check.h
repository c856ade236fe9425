#pragma once
// What is looked at in a picture file before any decoder sees it. The game's
// pictures are PNG or JPEG files, the largest 1024 x 768, and nothing else is
// handed to the decoder: a few hundred bytes of another format, or a header
// that claims a huge size, keep it busy for a second and take hundreds of
// megabytes before it finds out that the pixels are not there.

#include <cstddef>

namespace engine {

// The longest side and the most pixels a picture may have: four times the
// 1024 x 768 design frame each way, 48 MB decoded.
constexpr int longest_picture_side = 4096;
constexpr long long most_picture_pixels = 4096LL * 3072;

enum class PictureFormat { other, png, jpeg };
// The format whose signature the bytes start with.
PictureFormat picture_format(const unsigned char* bytes, std::size_t size);

// Whether a picture of `width` x `height` pixels is within those bounds.
bool picture_size_in_bounds(int width, int height);

// The one check before any picture's bytes go to the decoder: whether they
// are a picture the engine decodes, from their signature and headers alone (a
// PNG or a JPEG whose size is within the bounds, a PNG whose every chunk lies
// within the bytes there are, a JPEG whose tables fit their room in the
// decoder); its size in pixels when they are.
bool picture_to_decode(const unsigned char* bytes, std::size_t size, int* width, int* height);

}  // namespace engine
