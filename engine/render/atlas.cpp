/*
 * Packs pictures into pages and keeps each slot's texture coordinates in step with its page.
 * `place` adds a picture to a shared page or one of its own, `forget` only lowers a page's live
 * count, and `sweep` later frees or empties pages by comparing live with packed pixels. Slots name
 * pages by index, so whatever removes pages must renumber the slots.
 */
#include "engine/render/atlas.h"

#include <algorithm>

namespace engine::render {
namespace {

int power_of_two_at_least(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

}  // namespace

void Atlas::set_page_cap(int side) {
    int p = 64;
    while (p * 2 <= side) p *= 2;
    page_cap_ = p;
}

// The floor of 64 wins over a smaller GPU limit. The result need not be a power of two: a limit of
// 1500 gives 1500.
int Atlas::page_side() const {
    int side = page_cap_;
    if (max_texture_ > 0) side = std::min(side, max_texture_);
    return std::max(64, side);
}

// Measured against the GPU's limit and not the page cap, as a picture too big for a page gets its
// own texture: a limit of 4096 gives 4094.
int Atlas::picture_limit() const {
    return std::max(1, (max_texture_ > 0 ? max_texture_ : default_page_side) - 2 * atlas_gutter);
}

long long Atlas::texels() const {
    long long n = 0;
    for (const auto& p : pages_) n += static_cast<long long>(p->width) * p->height;
    if (spare_ && spare_->texture) n += static_cast<long long>(spare_->width) * spare_->height;
    return n;
}

// Takes off exactly what `place` added, gutters included: 144 for a 10 x 10 picture. `packed`
// stays, so `sweep` can tell how much is dead; a slot with no page is ignored.
void Atlas::forget(const AtlasSlot& slot) {
    if (slot.page >= 0 && slot.page < static_cast<int>(pages_.size()))
        pages_[slot.page]->live -= static_cast<long long>(slot.w + 2 * atlas_gutter) * (slot.h + 2 * atlas_gutter);
}

// Only v changes, as the width is fixed: going from 256 to 512 halves v0 and sv. Just the slots in
// `slots_` are corrected, so one kept elsewhere would go stale.
void Atlas::set_height(int index, int height) {
    pages_[index]->height = height;
    for (auto& [tex, slot] : slots_) {
        (void)tex;
        if (slot.page != index) continue;
        slot.v0 = static_cast<float>(slot.y) / height;
        slot.sv = static_cast<float>(slot.h) / height;
    }
}

std::vector<unsigned> Atlas::sweep(const std::unordered_map<const Texture*, std::uint64_t>& alive) {
    for (auto it = slots_.begin(); it != slots_.end();) {
        auto a = alive.find(it->first);
        // The pointer alone does not prove the picture is the same; the serial must match too.
        if (a == alive.end() || a->second != it->second.serial) {
            forget(it->second);
            it = slots_.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<unsigned> freed;
    // Old page index to new, -1 for a page that goes: losing the middle one of three gives 0, -1,
    // 1.
    std::vector<int> moved_to(pages_.size(), -1);
    std::vector<std::unique_ptr<AtlasPage>> kept;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        AtlasPage& p = *pages_[i];
        // Three quarters dead: a case opened with part of its readied
        // pictures not shown yet keeps its pages, rather than having the
        // ones it shows placed and decoded again in its first frame.
        const bool mostly_dead = !p.resident && p.shared && p.live * 4 < p.packed;
        // With 40000 pixels packed, a shared page of passing pictures is kept at 10000 live ones
        // and given up at 9999.
        if (p.live > 0 && !mostly_dead) {
            moved_to[i] = static_cast<int>(kept.size());
            kept.push_back(std::move(pages_[i]));
            continue;
        }
        if (!p.resident && p.shared && !spare_) {
            // The packer starts over on an empty square, while the texture and height stay for
            // reuse.
            stbrp_init_target(&p.packer, p.width, p.width, p.nodes.data(), p.width);
            p.packed = p.live = 0;
            spare_ = std::move(pages_[i]);
            continue;
        }
        freed.push_back(p.texture);
    }
    for (auto it = slots_.begin(); it != slots_.end();) {
        const int to = moved_to[static_cast<std::size_t>(it->second.page)];
        if (to < 0) {
            it = slots_.erase(it);
        } else {
            it->second.page = to;
            ++it;
        }
    }
    pages_ = std::move(kept);
    return freed;
}

bool Atlas::place(int w, int h, bool resident, AtlasSlot& slot) {
    const int pw = w + 2 * atlas_gutter, ph = h + 2 * atlas_gutter;
    const int side = page_side();
    int page = -1, x = 0, y = 0;
    if (pw <= side && ph <= side) {
        stbrp_rect r{};
        r.w = pw;
        r.h = ph;
        for (std::size_t i = static_cast<std::size_t>(placing_from_); i < pages_.size() && page < 0; ++i) {
            if (!pages_[i]->shared || pages_[i]->resident != resident) continue;
            if (stbrp_pack_rects(&pages_[i]->packer, &r, 1) && r.was_packed) {
                page = static_cast<int>(i);
                x = r.x;
                y = r.y;
            }
        }
        if (page < 0) {
            // A page is packed as a square of `side` but its texture only as
            // tall as its pictures reach: the packer fills it from the top
            // row down, and the texture doubles in height as they go.
            std::unique_ptr<AtlasPage> p;
            if (!resident && spare_ && spare_->width == side) {
                p = std::move(spare_);  // its texture as it was, already as tall as a case needed
            } else {
                p = std::make_unique<AtlasPage>();
                p->width = side;
                p->resident = resident;
                p->nodes.resize(static_cast<std::size_t>(side));
                stbrp_init_target(&p->packer, side, side, p->nodes.data(), side);
            }
            if (!stbrp_pack_rects(&p->packer, &r, 1) || !r.was_packed) return false;
            x = r.x;
            y = r.y;
            const int needed = std::min(side, std::max(first_page_height, power_of_two_at_least(y + ph)));
            pages_.push_back(std::move(p));
            page = static_cast<int>(pages_.size()) - 1;
            if (needed > pages_[page]->height) set_height(page, needed);
        } else if (y + ph > pages_[page]->height) {
            // A picture reaching down to 302 on a page 256 tall raises it to 512; `side` caps the
            // doubling when it is no power of two.
            set_height(page, std::min(side, power_of_two_at_least(y + ph)));
        }
        placing_from_ = page;
    } else {
        // A picture bigger than a page: a texture of its own size.
        auto p = std::make_unique<AtlasPage>();
        p->width = pw;
        p->height = ph;
        p->shared = false;
        p->resident = resident;
        pages_.push_back(std::move(p));
        page = static_cast<int>(pages_.size()) - 1;
    }
    AtlasPage& pg = *pages_[page];
    pg.packed += static_cast<long long>(pw) * ph;
    pg.live += static_cast<long long>(pw) * ph;
    slot.page = page;
    slot.x = x + atlas_gutter;
    slot.y = y + atlas_gutter;
    slot.w = w;
    slot.h = h;
    // Fractions of the page's present size, so they must be worked out after any growth above.
    slot.u0 = static_cast<float>(slot.x) / pg.width;
    slot.v0 = static_cast<float>(slot.y) / pg.height;
    slot.su = static_cast<float>(w) / pg.width;
    slot.sv = static_cast<float>(h) / pg.height;
    return true;
}

}  // namespace engine::render
