#pragma once
// The decoding worker's own way to decode a picture: the decoder's working
// buffers (the inflated rows, the pixels it returns) are mapped for that one
// picture and unmapped when it is done, so a worker that went quiet keeps no
// memory of the pictures it decoded. The pixels are `decode_picture`'s; what
// it decodes passes `picture_to_decode` first (engine/picture_check.h).

#include <cstddef>

#include "engine/services.h"

namespace engine {

// Decodes the bytes into `room`, whose pixels are already sized for the
// picture; false (and `room` untouched) when they are not a picture
// `picture_to_decode` lets through or it is not of that size.
bool decode_picture_into(const unsigned char* bytes, std::size_t size, Image& room);

}  // namespace engine
