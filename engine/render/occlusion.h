#pragma once
// The occlusion pass over a frame's draw list: a software rasteriser fills
// every pixel it is given, so a picture drawn at its own size that later
// opaque pixels partly hide is cut into the pieces that still show (a
// background under a full-size opaque picture, a sprite under a frame's opaque
// border or under the opaque body of a later sprite). CPU only; the pieces
// keep every pixel and every texel of what they replace.

#include <cstdint>
#include <vector>

#include "engine/draw_list.h"
#include "engine/render/picture.h"

namespace engine::render {

// Whether a quad (as the draw list lays them out: bottom-left, bottom-right,
// top-right, bottom-left, top-right, top-left) shows a whole `w` x `h` picture
// one texel to one pixel, not turned or mirrored, at `sx`, `sy` pixels per
// design unit; if so, moves it in `dst` by less than a pixel so that its edges
// lie on whole pixels, and sets `area` to the pixels it covers. Pieces of a
// picture (mesh cells, glyphs) are left where they are, so that they still meet.
bool snap_quad(Vertex* dst, const Vertex* src, int w, int h, float sx, float sy, float& area);

class OcclusionPass {
public:
    // What is left to draw of a picture that later opaque ones partly hide:
    // `count` pieces from `first` of `pieces()` (none at all when every pixel
    // of it is hidden), unless it is drawn whole.
    struct Cut {
        bool cut = false;
        std::uint32_t first = 0, count = 0;
    };
    // Which opaque parts hide what is under them; each can be turned off (the
    // frame is the same, only slower).
    struct Options {
        bool enabled = true;
        bool inner_rectangles = true;  // a picture's biggest opaque rectangle, besides its border
        std::size_t most_pieces = 8;   // of one picture; more and it is drawn whole
    };

    void set_options(const Options& o) { options_ = o; }
    const Options& options() const { return options_; }

    // `pictures[c]` is what command c draws (null: it is not drawn). Frame
    // pixels have rows from the bottom. Returns the vertices the pieces add
    // to the list's.
    std::uint32_t run(const DrawList& list, const std::vector<const PictureCover*>& pictures, float sx, float sy,
                      int frame_width, int frame_height);

    const std::vector<Cut>& cuts() const { return cuts_; }
    const std::vector<PixelRect>& pieces() const { return pieces_; }

private:
    struct Cuttable;
    // Notes what command `command` surely paints over, clipped to the frame.
    void hide(std::size_t command, PixelRect r);
    // Fills `cuttable_`, `covers_` and `hider_` from the list.
    void gather(const DrawList& list, const std::vector<const PictureCover*>& pictures, float sx, float sy);
    // A picture's quad at its own size: it can be cut, and hides what its
    // opaque pixels cover. False when the quad is not one such.
    bool gather_own_size_quad(std::size_t command, const Vertex* src, const PictureCover& pic, bool paints_over,
                              float sx, float sy);
    // The opaque border bands and inner rectangle of a see-through picture
    // drawn at `r`.
    void hide_opaque_parts(std::size_t command, const PictureCover& pic, const PixelRect& r);
    // Leaves in `left_` what the covers from `first_hider` on leave of a
    // cuttable picture; returns whether any of them hid some of it.
    bool subtract_later_covers(const Cuttable& k, std::size_t first_hider);
    // Cuts every cuttable picture later covers partly hide; returns the
    // vertices its pieces add.
    std::uint32_t cut_hidden();

    Options options_;
    std::vector<Cut> cuts_;  // by command
    std::vector<PixelRect> pieces_;
    // Scratch, kept from frame to frame.
    struct Cuttable {
        std::size_t command;
        PixelRect rect;
    };
    std::vector<Cuttable> cuttable_;
    std::vector<PixelRect> covers_;   // what later commands paint over
    std::vector<std::size_t> hider_;  // the command of each of `covers_`
    std::vector<PixelRect> left_, next_;
    int frame_width_ = 0, frame_height_ = 0;  // of the frame being run
};

}  // namespace engine::render
