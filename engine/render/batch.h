#pragma once
// A frame's draw list made into what the GPU draws: vertices with u, v moved
// into their atlas pages, and runs, each one draw call (consecutive commands
// on one page with one blend). CPU only.

#include <cstdint>
#include <vector>

#include "engine/draw_list.h"
#include "engine/render/atlas.h"
#include "engine/render/occlusion.h"

namespace engine::render {

// How a run is blended: as its commands say, or not at all (opaque).
enum class RunMode { alpha = 0, additive = 1, opaque = 2 };

struct Run {
    int page;
    RunMode mode;
    std::uint32_t first, count;
    bool nearest;  // every quad of it maps texels one to one onto whole pixels
    float area;    // pixels covered, about
    bool tinted = true;    // some vertex is not white or not fully opaque
    bool indexed = false;  // `first`, `count` are of indices, counted from vertex `base`
    std::uint32_t base = 0;
};

class FrameBatch {
public:
    // The savings a frame is drawn with; each can be turned off, for
    // measuring what it brings (the pixels stay the same).
    struct Savings {
        // Opaque pictures at the bottom of the frame (the backgrounds) are
        // drawn without blending.
        bool opaque_unblended = true;
        // Pictures drawn as they are (white, fully opaque vertices) use the
        // plain shader, with no colour to carry to every pixel.
        bool plain_shader = true;
    };
    void set_savings(const Savings& s) { savings_ = s; }
    const Savings& savings() const { return savings_; }

    // `slots[c]` is where command c's picture sits (null: not drawn); `cuts`
    // is the occlusion pass's over the same list, which added `extra`
    // vertices; `sx`, `sy` are pixels per design unit of a frame of
    // `frame_pixels` pixels.
    void build(const DrawList& list, const std::vector<const AtlasSlot*>& slots, const OcclusionPass& cuts,
               std::uint32_t extra, float sx, float sy, float frame_pixels);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    std::uint32_t vertex_count() const { return used_; }
    const std::vector<std::uint16_t>& indices() const { return indices_; }
    const std::vector<Run>& runs() const { return runs_; }

private:
    // What the run a command's vertices join must share with them.
    struct Look {
        int page;
        RunMode mode;
        bool tinted;
    };
    // Copies command `c`'s vertices from `out` on and adds them to runs;
    // returns how many vertices it used.
    std::uint32_t add_command(const DrawList& list, std::size_t c, const AtlasSlot& slot, const Look& look,
                              const OcclusionPass& occlusion, std::uint32_t out, float sx, float sy);
    void add_mesh(const DrawList& list, const DrawCommand& cmd, const Look& look, std::uint32_t base);
    // What is not hidden of a picture at its own size, as whole-pixel quads
    // from `out` on; returns how many vertices they take.
    std::uint32_t add_pieces(const Vertex* src, const AtlasSlot& slot, const OcclusionPass& occlusion,
                             const OcclusionPass::Cut& cut, const Look& look, std::uint32_t out, float sx, float sy);
    // Adds vertices to the last run where they can join it, else starts one.
    void add_to_run(const Look& look, std::uint32_t first, std::uint32_t count, bool exact, float area);

    Savings savings_;
    float big_ = 0.0f;  // pixels over which a picture splits a run rather than join it over the filter
    std::vector<Vertex> vertices_;        // this frame's; the first `used_` are drawn
    std::uint32_t used_ = 0;
    std::vector<std::uint16_t> indices_;  // this frame's indexed meshes, each counted from its base vertex
    std::vector<Run> runs_;
};

}  // namespace engine::render
