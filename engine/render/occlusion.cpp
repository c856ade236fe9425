#include "engine/render/occlusion.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

bool snap_quad(Vertex* dst, const Vertex* src, int w, int h, float sx, float sy, float& area) {
    constexpr float tolerance = 1.0f / 256.0f;  // of a pixel
    const Vertex &bl = src[0], &br = src[1], &tr = src[2], &tl = src[5];
    if (bl.u != 0.0f || br.u != 1.0f || tr.u != 1.0f || tl.u != 0.0f) return false;
    if (bl.v != 1.0f || br.v != 1.0f || tr.v != 0.0f || tl.v != 0.0f) return false;
    if (bl.y != br.y || tl.y != tr.y || bl.x != tl.x || br.x != tr.x) return false;
    if (!(src[3].x == bl.x && src[3].y == bl.y && src[4].x == tr.x && src[4].y == tr.y)) return false;
    const float pw = (br.x - bl.x) * sx, ph = (tl.y - bl.y) * sy;
    if (!(std::abs(pw - w) <= tolerance) || !(std::abs(ph - h) <= tolerance)) return false;
    const float px = bl.x * sx, py = bl.y * sy;
    const float dx = (std::round(px) - px) / sx, dy = (std::round(py) - py) / sy;
    for (int i = 0; i < 6; ++i) {
        dst[i].x += dx;
        dst[i].y += dy;
    }
    area = pw * ph;
    return true;
}

namespace {

constexpr std::size_t reach = 128;  // later commands looked at for each picture

// What every vertex's alpha has in common: 255 when all are fully opaque.
std::uint8_t common_alpha(const Vertex* v, std::uint32_t count) {
    std::uint8_t alpha = 255;
    for (std::uint32_t i = 0; i < count; ++i) alpha &= v[i].a;
    return alpha;
}

// A mesh with an index past its vertices is not drawn.
bool mesh_drawn(const DrawList& list, const DrawCommand& cmd) {
    if (cmd.index_count == 0) return true;
    const std::uint16_t* k = list.indices().data() + cmd.first_index;
    return *std::max_element(k, k + cmd.index_count) < cmd.vertex_count;
}

// The whole pixels inside the rectangle a command names as covered.
PixelRect pixels_inside_cover(const DrawCommand& cmd, float sx, float sy) {
    auto inside = [](float v, bool up) {
        const float w = up ? std::ceil(v) : std::floor(v);
        return static_cast<int>(std::clamp(w, -1.0f, 65536.0f));
    };
    return {inside(cmd.cover_x0 * sx, true), inside(cmd.cover_y0 * sy, true), inside(cmd.cover_x1 * sx, false),
            inside(cmd.cover_y1 * sy, false)};
}

// What is left of `p` around `o`, which overlaps it: below, above, then left
// and right of it.
void add_around(const PixelRect& p, const PixelRect& o, std::vector<PixelRect>& out) {
    const int y0 = std::max(p.y0, o.y0), y1 = std::min(p.y1, o.y1);
    if (p.y0 < o.y0) out.push_back({p.x0, p.y0, p.x1, o.y0});
    if (o.y1 < p.y1) out.push_back({p.x0, o.y1, p.x1, p.y1});
    if (p.x0 < o.x0) out.push_back({p.x0, y0, o.x0, y1});
    if (o.x1 < p.x1) out.push_back({o.x1, y0, p.x1, y1});
}

PixelRect clip(const PixelRect& r, int frame_width, int frame_height) {
    return {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, frame_width), std::min(r.y1, frame_height)};
}

bool overlap(const PixelRect& a, const PixelRect& b) {
    return !(b.x0 >= a.x1 || b.x1 <= a.x0 || b.y0 >= a.y1 || b.y1 <= a.y0);
}

}  // namespace

std::uint32_t OcclusionPass::run(const DrawList& list, const std::vector<const PictureCover*>& pictures, float sx,
                                 float sy, int frame_width, int frame_height) {
    cuts_.assign(list.commands().size(), Cut{});
    pieces_.clear();
    if (!options_.enabled) return 0;
    frame_width_ = frame_width;
    frame_height_ = frame_height;
    gather(list, pictures, sx, sy);
    return cut_hidden();
}

void OcclusionPass::hide(std::size_t command, PixelRect r) {
    r = clip(r, frame_width_, frame_height_);
    if (r.empty()) return;
    covers_.push_back(r);
    hider_.push_back(command);
}

// What can be cut: a whole picture at its own size, one quad on whole pixels.
// What hides: pixels a command surely paints over with full opacity (blended
// with an alpha of one, or not blended): those of an opaque picture at its own
// size, the opaque border or the opaque inner rectangle of another, the
// rectangle a mesh of an opaque picture names, to whole pixels inside.
void OcclusionPass::gather(const DrawList& list, const std::vector<const PictureCover*>& pictures, float sx,
                           float sy) {
    const std::vector<DrawCommand>& commands = list.commands();
    covers_.clear();
    hider_.clear();
    cuttable_.clear();
    for (std::size_t c = 0; c < commands.size(); ++c) {
        const DrawCommand& cmd = commands[c];
        const PictureCover* pic = c < pictures.size() ? pictures[c] : nullptr;
        if (!pic) continue;
        const Vertex* src = list.vertices().data() + cmd.first_vertex;
        const bool paints_over = cmd.blend == Blend::alpha && common_alpha(src, cmd.vertex_count) == 255;
        if (cmd.index_count == 0 && cmd.vertex_count == 6 && gather_own_size_quad(c, src, *pic, paints_over, sx, sy))
            continue;
        if (paints_over && pic->opaque && cmd.cover_x0 < cmd.cover_x1 && cmd.cover_y0 < cmd.cover_y1 &&
            mesh_drawn(list, cmd))
            hide(c, pixels_inside_cover(cmd, sx, sy));
    }
}

bool OcclusionPass::gather_own_size_quad(std::size_t command, const Vertex* src, const PictureCover& pic,
                                         bool paints_over, float sx, float sy) {
    Vertex q[6];
    std::copy(src, src + 6, q);
    float area = 0.0f;
    if (!snap_quad(q, src, pic.width, pic.height, sx, sy, area)) return false;
    const PixelRect r{static_cast<int>(std::lround(q[0].x * sx)), static_cast<int>(std::lround(q[0].y * sy)),
                      static_cast<int>(std::lround(q[2].x * sx)), static_cast<int>(std::lround(q[2].y * sy))};
    cuttable_.push_back({command, r});
    if (!paints_over) return true;
    if (pic.opaque)
        hide(command, r);
    else
        hide_opaque_parts(command, pic, r);
    return true;
}

void OcclusionPass::hide_opaque_parts(std::size_t command, const PictureCover& pic, const PixelRect& r) {
    // A row or column beside a see-through one may be filtered with it: one less.
    const OpaqueBands& b = pic.bands;
    if (b.top > 1) hide(command, {r.x0, r.y1 - (b.top - 1), r.x1, r.y1});
    if (b.bottom > 1) hide(command, {r.x0, r.y0, r.x1, r.y0 + (b.bottom - 1)});
    if (b.left > 1) hide(command, {r.x0, r.y0, r.x0 + (b.left - 1), r.y1});
    if (b.right > 1) hide(command, {r.x1 - (b.right - 1), r.y0, r.x1, r.y1});
    // The inner rectangle (rows from the picture's top), one less on each side
    // a see-through pixel may lie beside; none where a band already hides it.
    const PixelRect& in_pic = pic.inner;
    const int w = pic.width, h = pic.height;
    const bool in_band =
        (in_pic.x0 == 0 && in_pic.x1 == w && (in_pic.y1 <= b.top || in_pic.y0 >= h - b.bottom)) ||
        (in_pic.y0 == 0 && in_pic.y1 == h && (in_pic.x1 <= b.left || in_pic.x0 >= w - b.right));
    if (!options_.inner_rectangles || in_pic.empty() || in_band) return;
    const int x0 = in_pic.x0 + (in_pic.x0 > 0), x1 = in_pic.x1 - (in_pic.x1 < w);
    const int top = in_pic.y0 + (in_pic.y0 > 0), bottom = in_pic.y1 - (in_pic.y1 < h);
    hide(command, {r.x0 + x0, r.y1 - bottom, r.x0 + x1, r.y1 - top});
}

bool OcclusionPass::subtract_later_covers(const Cuttable& k, std::size_t first_hider) {
    bool hidden = false;
    for (std::size_t j = first_hider; j < covers_.size() && hider_[j] <= k.command + reach && !left_.empty(); ++j) {
        const PixelRect& o = covers_[j];
        next_.clear();
        for (const PixelRect& p : left_) {
            if (!overlap(p, o)) {
                next_.push_back(p);
                continue;
            }
            hidden = true;
            add_around(p, o, next_);
        }
        left_.swap(next_);
        if (left_.size() > options_.most_pieces) break;
    }
    return hidden;
}

std::uint32_t OcclusionPass::cut_hidden() {
    std::uint32_t added = 0;
    std::size_t first_hider = 0;
    for (const Cuttable& k : cuttable_) {
        left_.assign(1, clip(k.rect, frame_width_, frame_height_));
        if (left_[0].empty()) continue;
        while (first_hider < hider_.size() && hider_[first_hider] <= k.command) ++first_hider;
        const bool hidden = subtract_later_covers(k, first_hider);
        if (!hidden || left_.size() > options_.most_pieces) continue;
        cuts_[k.command] = {true, static_cast<std::uint32_t>(pieces_.size()), static_cast<std::uint32_t>(left_.size())};
        pieces_.insert(pieces_.end(), left_.begin(), left_.end());
        added += static_cast<std::uint32_t>(left_.size()) * 6;
    }
    return added;
}

}  // namespace engine::render
