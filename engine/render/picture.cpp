/*
 * Scans a picture's alpha, the fourth byte of each pixel, for the areas that fully hide what lies
 * beneath, and builds altered copies of pictures. The scan results meet in one cover record:
 * whether the whole picture is opaque, how deep its opaque border is, and one large opaque
 * rectangle inside it. The rectangle searches grow a count per column from row to row, so they
 * must read the rows in order from the top. Nothing is kept between calls, and the copies leave
 * their source untouched.
 */
#include "engine/render/picture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/texture_cache.h"

namespace engine::render {
namespace {

std::uint8_t alpha_at(const Image& img, int x, int y) {
    return img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4 + 3];
}

// Stops at the first alpha below 255; a picture with no pixels counts as opaque.
bool all_opaque(const Image& img) {
    for (std::size_t i = 3; i < img.rgba.size(); i += 4)
        if (img.rgba[i] != 255) return false;
    return true;
}

OpaqueBands opaque_bands(const Image& img) {
    auto row = [&](int y) {
        for (int x = 0; x < img.width; ++x)
            if (alpha_at(img, x, y) != 255) return false;
        return true;
    };
    auto column = [&](int x) {
        for (int y = 0; y < img.height; ++y)
            if (alpha_at(img, x, y) != 255) return false;
        return true;
    };
    OpaqueBands b;
    while (b.top < img.height && row(b.top)) ++b.top;
    // From here on some pixel is known to be see-through, and that alone stops the three loops
    // below: they have no bound of their own and would run off an opaque picture. A picture with
    // no rows or no columns also returns here.
    if (b.top == img.height) return {img.height, img.height, img.width, img.width};
    while (row(img.height - 1 - b.bottom)) ++b.bottom;
    while (column(b.left)) ++b.left;
    while (column(img.width - 1 - b.right)) ++b.right;
    return b;
}

}  // namespace

PixelRect biggest_opaque_rect(const Image& img) {
    // Row by row, each column's run of opaque pixels ending at this row is a
    // bar; the biggest rectangle under the bars, found with a stack of rising
    // bars, over every row, is the biggest opaque rectangle.
    PixelRect best;
    if (img.width <= 0 || img.height <= 0) return best;
    // One entry more than there are columns: the last stays 0, and the step at x == width uses
    // that height to close every bar still open.
    std::vector<int> run(static_cast<std::size_t>(img.width) + 1, 0);
    std::vector<int> stack;
    stack.reserve(run.size());
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) run[x] = alpha_at(img, x, y) == 255 ? run[x] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= img.width; ++x) {
            const int h = x < img.width ? run[x] : 0;
            // A bar as tall as or taller than the new one ends here, and its rectangle reaches
            // back to just after the nearest lower bar. Heights 2, 3, 3 ending at row 2: the
            // second 3 pops the first, giving one column of area 3; at x == 3 it is popped itself
            // with left 1, giving {1, 0, 3, 3} of area 6. The bar of 2 then gives {0, 1, 3, 3},
            // also 6, and the one found first stays.
            while (!stack.empty() && run[stack.back()] >= h) {
                const int tall = run[stack.back()];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const PixelRect r{left, y + 1 - tall, x, y + 1};
                if (r.area() > best.area()) best = r;
            }
            stack.push_back(x);
        }
    }
    return best;
}

// `block` must be above zero. Columns and rows past the last whole block are left out: a 10 x 10
// picture with blocks of 4 is searched over its first 8 x 8 pixels only.
PixelRect opaque_block_rect(const Image& img, int block) {
    // Blocks of block x block pixels, a block opaque when all its pixels are;
    // the biggest rectangle of opaque blocks, found as above but over a
    // sixteenth of the cells (the pixels are read once, row by row).
    const int bw = img.width / block, bh = img.height / block;
    PixelRect best;
    if (bw <= 0 || bh <= 0) return best;
    std::vector<std::uint8_t> row_ok(static_cast<std::size_t>(bw));
    std::vector<int> run(static_cast<std::size_t>(bw) + 1, 0);
    std::vector<int> stack;
    stack.reserve(run.size());
    for (int by = 0; by < bh; ++by) {
        std::fill(row_ok.begin(), row_ok.end(), 1);
        for (int y = by * block; y < (by + 1) * block; ++y) {
            const std::uint8_t* a = &img.rgba[static_cast<std::size_t>(y) * img.width * 4 + 3];
            for (int bx = 0; bx < bw; ++bx) {
                // One see-through pixel settles a block for all its rows, so the rest of it is not
                // read.
                if (!row_ok[bx]) continue;
                const std::uint8_t* p = a + static_cast<std::size_t>(bx) * block * 4;
                std::uint8_t all = 255;
                // The AND stays 255 only while every alpha is 255; a single cleared bit fails the
                // block.
                for (int k = 0; k < block; ++k) all &= p[k * 4];
                row_ok[bx] = all == 255;
            }
        }
        for (int bx = 0; bx < bw; ++bx) run[bx] = row_ok[bx] ? run[bx] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= bw; ++x) {
            const int h = x < bw ? run[x] : 0;
            while (!stack.empty() && run[stack.back()] >= h) {
                const int tall = run[stack.back()];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                // Bars are counted in blocks, so each edge is scaled back to pixels.
                const PixelRect r{left * block, (by + 1 - tall) * block, x * block, (by + 1) * block};
                if (r.area() > best.area()) best = r;
            }
            stack.push_back(x);
        }
    }
    return best;
}

PictureCover cover_of(const Image& img) {
    PictureCover c;
    c.width = img.width;
    c.height = img.height;
    c.opaque = all_opaque(img);
    c.bands = opaque_bands(img);
    // An opaque picture gets its full size without a search, which also keeps the edge pixels that
    // the block grid could leave out.
    c.inner = c.opaque ? PixelRect{0, 0, img.width, img.height} : opaque_block_rect(img);
    return c;
}

Image stand_in() {
    const int side = static_cast<int>(TextureCache::stand_in_size);
    Image img;
    img.width = img.height = side;
    img.rgba.resize(static_cast<std::size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * side + x) * 4];
            const bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            p[0] = 255;
            p[1] = magenta ? 0 : 255;
            p[2] = 255;
            p[3] = 255;
        }
    }
    return img;
}

Image shrink_to(const Image& in, int max_side) {
    const float f = std::min(static_cast<float>(max_side) / in.width, static_cast<float>(max_side) / in.height);
    Image out;
    // Cutting off the fraction could leave a thin picture with no rows: 4000 x 2 with a `max_side`
    // of 1000 has a scaled height of 0.5, which is raised to 1.
    out.width = std::max(1, std::min(max_side, static_cast<int>(in.width * f)));
    out.height = std::max(1, std::min(max_side, static_cast<int>(in.height * f)));
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        // Samples at the middle of each output pixel: from 8 rows to 4, row 0 reads row 1 and row
        // 3 reads row 7. The upper limit keeps rounding from reaching past the last row.
        const int sy = std::min(in.height - 1, static_cast<int>((y + 0.5f) * in.height / out.height));
        for (int x = 0; x < out.width; ++x) {
            const int sx = std::min(in.width - 1, static_cast<int>((x + 0.5f) * in.width / out.width));
            std::memcpy(&out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4],
                        &in.rgba[(static_cast<std::size_t>(sy) * in.width + sx) * 4], 4);
        }
    }
    return out;
}

Image with_gutter(const Image& in, int gutter) {
    Image out;
    out.width = in.width + 2 * gutter;
    out.height = in.height + 2 * gutter;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        // Rows above and below the picture repeat its first and last: 3 rows with a gutter of 2
        // read rows 0, 0, 0, 1, 2, 2, 2. The corners thus take the corner pixel. The picture needs
        // at least one pixel, as there is no edge to repeat otherwise.
        const int sy = std::clamp(y - gutter, 0, in.height - 1);
        const std::uint8_t* src = &in.rgba[static_cast<std::size_t>(sy) * in.width * 4];
        std::uint8_t* dst = &out.rgba[static_cast<std::size_t>(y) * out.width * 4];
        for (int x = 0; x < gutter; ++x) std::memcpy(dst + x * 4, src, 4);
        std::memcpy(dst + gutter * 4, src, static_cast<std::size_t>(in.width) * 4);
        for (int x = 0; x < gutter; ++x) std::memcpy(dst + (gutter + in.width + x) * 4, src + (in.width - 1) * 4, 4);
    }
    return out;
}

}  // namespace engine::render
