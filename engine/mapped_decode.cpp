#include "engine/mapped_decode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/picture_check.h"

#if defined(__linux__)
#include <sys/mman.h>
#define ENGINE_MAPPED_BUFFERS 1
#else
#define ENGINE_MAPPED_BUFFERS 0
#endif

namespace engine {
namespace {

// Every buffer of the decoder carries its size ahead of it; one as big as a
// few pages is a mapping of its own, smaller ones come from the heap.
struct alignas(16) Head {
    // Counts the Head as well, since unmapping and remapping need the size of the whole block.
    std::size_t total;
    bool mapped;
};
constexpr std::size_t mapped_from = 64 * 1024;

void* buffer(std::size_t n) {
    const std::size_t total = n + sizeof(Head);
    // An unsigned sum that overflows wraps round to less than n.
    if (total < n) return nullptr;
    Head* h = nullptr;
    if (ENGINE_MAPPED_BUFFERS && total >= mapped_from) {
#if ENGINE_MAPPED_BUFFERS
        void* p = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return nullptr;
        h = static_cast<Head*>(p);
        h->mapped = true;
#endif
    } else {
        h = static_cast<Head*>(std::malloc(total));
        if (!h) return nullptr;
        h->mapped = false;
    }
    h->total = total;
    // The Head is aligned to 16, so its size is a multiple of 16 and the address after it keeps
    // the block's 16-byte alignment.
    return h + 1;
}

void release(void* p) {
    if (!p) return;
    Head* h = static_cast<Head*>(p) - 1;
#if ENGINE_MAPPED_BUFFERS
    if (h->mapped) {
        ::munmap(h, h->total);
        return;
    }
#endif
    std::free(h);
}

void* regrow(void* p, std::size_t n) {
    if (!p) return buffer(n);
    Head* h = static_cast<Head*>(p) - 1;
    const std::size_t total = n + sizeof(Head);
    if (total < n) return nullptr;
#if ENGINE_MAPPED_BUFFERS
    // Only a mapping that stays large is resized directly. A heap block, or a mapping shrinking
    // below the threshold, goes through a new buffer and a copy. When either way fails, the old
    // block is still valid, as with realloc.
    if (h->mapped && total >= mapped_from) {
        void* q = ::mremap(h, h->total, total, MREMAP_MAYMOVE);
        if (q == MAP_FAILED) return nullptr;
        h = static_cast<Head*>(q);
        h->total = total;
        return h + 1;
    }
#endif
    void* q = buffer(n);
    if (!q) return nullptr;
    // Copies the smaller payload: growing from 100 to 200 bytes copies 100.
    std::memcpy(q, p, std::min(h->total, total) - sizeof(Head));
    release(p);
    return q;
}

}  // namespace
}  // namespace engine

// A copy of the decoder of its own, private to this file, using the buffers
// above; it reads the two formats the game ships and no other.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
// A copy of the decoder of its own, private to this file, using the buffers above.
#define STBI_MALLOC(sz) engine::buffer(sz)
#define STBI_REALLOC(p, newsz) engine::regrow(p, newsz)
#define STBI_FREE(p) engine::release(p)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

bool decode_picture_into(const unsigned char* bytes, std::size_t size, Image& room) {
    int w = 0, h = 0;
    if (!picture_to_decode(bytes, size, &w, &h)) return false;
    const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    if (pixels != room.rgba.size()) return false;
    int comp = 0;
    unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &comp, 4);
    if (!data) return false;
    std::memcpy(room.rgba.data(), data, pixels);
    stbi_image_free(data);
    room.width = w;
    room.height = h;
    return true;
}

}  // namespace engine
