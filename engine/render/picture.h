#pragma once
// What the renderer works out once about a picture when it is loaded: the
// parts whose pixels are fully opaque (they hide what lies under them), and
// the few pixel-level helpers the atlas needs. CPU only.

#include "engine/services.h"

namespace engine::render {

// Whole pixels, x0 <= x < x1 and y0 <= y < y1.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool operator==(const PixelRect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

// How many whole rows from the top and from the bottom, and whole columns from
// the left and from the right, are opaque: a frame's border hides what is
// under it. All four are the picture's height or width when it is all opaque.
struct OpaqueBands {
    int top = 0, bottom = 0, left = 0, right = 0;
};

// A picture's opaque parts, in its own pixels (rows from the top).
struct PictureCover {
    int width = 0, height = 0;
    bool opaque = false;  // every pixel's alpha is 255
    OpaqueBands bands;    // its opaque border
    // A big rectangle of fully opaque pixels inside it (empty when none): the
    // body of a rounded cut-out, the middle of a sprite with soft edges. Any
    // opaque rectangle hides what is under it; this one is found on a grid
    // of 4 x 4 blocks, a fraction of the cost of the very biggest.
    PixelRect inner;
};

PictureCover cover_of(const Image& img);

// The biggest rectangle of the picture every pixel of which is fully opaque.
PixelRect biggest_opaque_rect(const Image& img);
// The biggest rectangle of whole `block` x `block` blocks (from the top left)
// every pixel of which is fully opaque.
PixelRect opaque_block_rect(const Image& img, int block = 4);

// The engine's stand-in for a picture that does not decode: the magenta and
// white checker the texture cache shows for a missing one.
Image stand_in();

// Nearest-pixel reduction of a picture too big for any texture of the GPU.
Image shrink_to(const Image& in, int max_side);

// The picture with its edge pixels repeated `gutter` times on every side.
Image with_gutter(const Image& in, int gutter);

}  // namespace engine::render
