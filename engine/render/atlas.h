#pragma once
// Where the pictures sit in atlas pages: packing, growing pages, freeing the
// places of pictures the texture cache let go. CPU only: a page carries the
// name of its GPU texture for the device that draws, but the atlas never makes,
// grows or deletes one; after `place` the device makes a page's texture when
// it has none and grows it when it is shorter than the page's `height`.

#include <stb/stb_rect_pack.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/picture.h"

namespace engine {
struct Texture;
}

namespace engine::render {

// Edge pixels repeated around each picture, so filtering never reads a neighbour.
constexpr int atlas_gutter = 1;

// One atlas texture. A picture wider or taller than a page gets a page of its own.
struct AtlasPage {
    int width = 0, height = 0;  // how big its texture must be now
    bool shared = true;         // packs many pictures
    // Holds pictures that stay (kept or made by the engine); the others go
    // on pages of their own, which empty when their scene is left.
    bool resident = false;
    long long packed = 0;  // pixels ever packed on it, gutters included
    long long live = 0;    // of those, the pixels of pictures still placed
    stbrp_context packer{};
    std::vector<stbrp_node> nodes;
    // The device's: its texture's name (0: none yet), how tall it is, and the
    // filter it samples with now.
    unsigned texture = 0;
    int texture_height = 0;
    bool nearest = false;
};

// Where one texture of the cache sits.
struct AtlasSlot {
    std::string name;
    unsigned revision = 0;
    std::uint64_t serial = 0;
    int page = -1;
    int x = 0, y = 0, w = 0, h = 0;  // the picture inside its gutter, in page pixels
    float u0 = 0, v0 = 0, su = 1, sv = 1;
    PictureCover cover;  // its opaque parts
};

class Atlas {
public:
    // 2048 square pages: a case's pictures fill two, and growing a page stays
    // cheap on a software renderer (a 4096 page cost 50 ms at start-up and a
    // third more memory over a playthrough).
    static constexpr int default_page_side = 2048;
    static constexpr int first_page_height = 256;  // a page's texture starts this tall and grows

    // The GPU's biggest texture side (0: not known yet) and the cap on a page's side.
    void set_max_texture(int side) { max_texture_ = side; }
    int max_texture() const { return max_texture_; }
    // Rounds down to a power of two, at least 64.
    void set_page_cap(int side);
    int page_side() const;
    // The biggest picture side a texture of this GPU holds with its gutter.
    int picture_limit() const;

    std::vector<std::unique_ptr<AtlasPage>>& pages() { return pages_; }
    const std::vector<std::unique_ptr<AtlasPage>>& pages() const { return pages_; }
    // One emptied page of passing pictures, its texture kept for the next
    // case's: freeing and making a page for every case would leave the
    // allocator's heap, and the resident set, a little bigger each time.
    AtlasPage* spare() const { return spare_.get(); }
    void drop_spare() { spare_.reset(); }
    std::unordered_map<const Texture*, AtlasSlot>& slots() { return slots_; }
    const std::unordered_map<const Texture*, AtlasSlot>& slots() const { return slots_; }

    // A new frame: its new pictures go to the first page with room, then
    // further, never back into gaps of earlier pages, so pictures drawn one
    // after another share pages and batch.
    void begin_frame() { placing_from_ = 0; }
    // Finds a place for a picture of `w` x `h` and fills in the slot's page,
    // position and u, v; the page may be new (no texture yet) or taller than
    // its texture. False when it fits nowhere.
    bool place(int w, int h, bool resident, AtlasSlot& slot);
    // Forgets where a picture sat; its pixels become dead space on its page.
    void forget(const AtlasSlot& slot);
    // Keeps only the pictures in `alive` (the texture and its serial), frees
    // every page left empty and empties a page of passing pictures that is
    // three quarters dead space (what still lives there is placed again when next
    // drawn). Returns the textures of the pages freed, for the device to delete.
    std::vector<unsigned> sweep(const std::unordered_map<const Texture*, std::uint64_t>& alive);
    // Texels of every page, the spare one with a texture included.
    long long texels() const;

private:
    // Sets a page's height, moving the v of the pictures on it.
    void set_height(int page, int height);

    std::vector<std::unique_ptr<AtlasPage>> pages_;
    std::unique_ptr<AtlasPage> spare_;
    std::unordered_map<const Texture*, AtlasSlot> slots_;
    int max_texture_ = 0;
    int page_cap_ = default_page_side;
    int placing_from_ = 0;
};

}  // namespace engine::render
