#include "engine/render/batch.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

struct Tint {
    std::uint8_t alpha = 255, white = 255;  // 255: every vertex fully opaque, every one white
};

// Copies `count` vertices with their u, v moved into the slot's place on its page.
Tint copy_into_page(Vertex* dst, const Vertex* src, std::uint32_t count, const AtlasSlot& slot) {
    Tint t;
    for (std::uint32_t i = 0; i < count; ++i) {
        dst[i] = src[i];
        dst[i].u = slot.u0 + src[i].u * slot.su;
        dst[i].v = slot.v0 + src[i].v * slot.sv;
        t.alpha &= src[i].a;
        t.white &= src[i].r & src[i].g & src[i].b;
    }
    return t;
}

}  // namespace

void FrameBatch::build(const DrawList& list, const std::vector<const AtlasSlot*>& slots, const OcclusionPass& occlusion,
                       std::uint32_t extra, float sx, float sy, float frame_pixels) {
    // A picture shown at its own size (one texel to one pixel, not turned) is
    // moved by less than a pixel onto the pixel grid, which keeps it sharp; a
    // run made only of such pictures is then sampled nearest, the same pixels
    // as linear filtering at a fraction of a software rasteriser's cost.
    big_ = frame_pixels / 8.0f;
    const std::vector<DrawCommand>& commands = list.commands();
    runs_.clear();
    indices_.clear();
    vertices_.resize(list.vertices().size() + extra);
    std::uint32_t out = 0;
    bool bottom = savings_.opaque_unblended;
    for (std::size_t c = 0; c < commands.size(); ++c) {
        const DrawCommand& cmd = commands[c];
        const AtlasSlot* slot = slots[c];
        if (!slot) continue;
        const Tint t =
            copy_into_page(vertices_.data() + out, list.vertices().data() + cmd.first_vertex, cmd.vertex_count, *slot);
        bottom = bottom && cmd.blend == Blend::alpha && slot->cover.opaque && t.alpha == 255;
        const RunMode mode = bottom ? RunMode::opaque : cmd.blend == Blend::additive ? RunMode::additive : RunMode::alpha;
        const Look look{slot->page, mode, !savings_.plain_shader || (t.alpha & t.white) != 255};
        out += add_command(list, c, *slot, look, occlusion, out, sx, sy);
    }
    used_ = out;
}

std::uint32_t FrameBatch::add_command(const DrawList& list, std::size_t c, const AtlasSlot& slot, const Look& look,
                                      const OcclusionPass& occlusion, std::uint32_t out, float sx, float sy) {
    const DrawCommand& cmd = list.commands()[c];
    const Vertex* src = list.vertices().data() + cmd.first_vertex;
    if (cmd.index_count > 0) {
        add_mesh(list, cmd, look, out);
    } else if (const OcclusionPass::Cut cut = occlusion.cuts()[c]; cut.cut) {
        return add_pieces(src, slot, occlusion, cut, look, out, sx, sy);
    } else if (cmd.vertex_count % 6 == 0) {
        for (std::uint32_t q = 0; q < cmd.vertex_count; q += 6) {
            float area = 0.0f;
            const bool exact = snap_quad(vertices_.data() + out + q, src + q, slot.w, slot.h, sx, sy, area);
            add_to_run(look, out + q, 6, exact, area);
        }
    } else {
        add_to_run(look, out, cmd.vertex_count, false, 0.0f);
    }
    return cmd.vertex_count;
}

// A mesh of shared corners: a draw of its own, its indices as they are.
void FrameBatch::add_mesh(const DrawList& list, const DrawCommand& cmd, const Look& look, std::uint32_t base) {
    const std::uint16_t* k = list.indices().data() + cmd.first_index;
    const auto first = static_cast<std::uint32_t>(indices_.size());
    std::uint16_t top = 0;
    for (std::uint32_t i = 0; i < cmd.index_count; ++i) top = std::max(top, k[i]);
    if (top >= cmd.vertex_count) return;
    indices_.insert(indices_.end(), k, k + cmd.index_count - cmd.index_count % 3);
    Run run{look.page, look.mode, first, static_cast<std::uint32_t>(indices_.size()) - first, false, 0.0f, look.tinted};
    run.indexed = true;
    run.base = base;
    runs_.push_back(run);
}

// Whole pixels, each with the very texel it had.
std::uint32_t FrameBatch::add_pieces(const Vertex* src, const AtlasSlot& slot, const OcclusionPass& occlusion,
                                     const OcclusionPass::Cut& cut, const Look& look, std::uint32_t out, float sx,
                                     float sy) {
    Vertex* dst = vertices_.data() + out;
    float area = 0.0f;
    snap_quad(dst, src, slot.w, slot.h, sx, sy, area);
    const Vertex bl = dst[0], tr = dst[2];
    const float x0 = std::round(bl.x * sx), y0 = std::round(bl.y * sy);
    const float x1 = std::round(tr.x * sx), y1 = std::round(tr.y * sy);
    auto at = [&](int x, int y) {
        Vertex v = bl;
        v.x = static_cast<float>(x) / sx;
        v.y = static_cast<float>(y) / sy;
        v.u = bl.u + (static_cast<float>(x) - x0) / (x1 - x0) * (tr.u - bl.u);
        v.v = bl.v + (static_cast<float>(y) - y0) / (y1 - y0) * (tr.v - bl.v);
        return v;
    };
    for (std::uint32_t i = 0; i < cut.count; ++i) {
        const PixelRect& p = occlusion.pieces()[cut.first + i];
        Vertex* v = dst + 6 * i;
        v[0] = at(p.x0, p.y0);
        v[1] = at(p.x1, p.y0);
        v[2] = at(p.x1, p.y1);
        v[3] = v[0];
        v[4] = v[2];
        v[5] = at(p.x0, p.y1);
        add_to_run(look, out + 6 * i, 6, true, static_cast<float>((p.x1 - p.x0) * (p.y1 - p.y0)));
    }
    return 6 * cut.count;
}

// Linear filtering is right for every run; a small picture joins its
// neighbours' run rather than splitting it over the filter.
void FrameBatch::add_to_run(const Look& look, std::uint32_t first, std::uint32_t count, bool exact, float area) {
    Run* last = runs_.empty() ? nullptr : &runs_.back();
    if (last && !last->indexed && last->page == look.page && last->mode == look.mode &&
        (exact == last->nearest || (exact ? area < big_ : last->area < big_))) {
        last->count += count;
        last->nearest = last->nearest && exact;
        last->area += area;
        last->tinted = last->tinted || look.tinted;
    } else {
        runs_.push_back({look.page, look.mode, first, count, exact, area, look.tinted});
    }
}

}  // namespace engine::render
