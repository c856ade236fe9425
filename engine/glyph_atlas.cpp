/*
 * Packs glyph bitmaps into one growing CPU image per font name and size, and hands that image to
 * the texture cache when a texture is asked for. Looking up a glyph that is not yet stored
 * rasterises it, places it at the pen in left-to-right rows and marks the image dirty; a full
 * image doubles in height and rescales the stored v coordinates. The upload waits until the
 * texture is requested, so glyphs added together share one. Ask for the texture after adding a
 * text's glyphs, or the new ones are not in it.
 */
#include "engine/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/log.h"
#include "engine/texture_cache.h"

namespace engine {
namespace {

constexpr int padding = 1;         // clear pixels between glyphs, so filtering never reads a neighbour
constexpr int widest_atlas = 4096;

std::unordered_map<std::string, std::unique_ptr<GlyphAtlas>>& registry() {
    static std::unordered_map<std::string, std::unique_ptr<GlyphAtlas>> atlases;
    return atlases;
}

int power_of_two_at_least(int n) {
    int p = 1;
    while (p < n && p < widest_atlas) p *= 2;
    return p;
}

// Transparent white: where filtering mixes a glyph's edge with empty space,
// the colour stays white and only the coverage fades.
void fill_clear(Image& img, std::size_t from) {
    for (std::size_t i = from; i < img.rgba.size(); i += 4) {
        img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
        img.rgba[i + 3] = 0;
    }
}

}  // namespace

GlyphAtlas& GlyphAtlas::of(const Font& font, float pixel_size) {
    char size[32];
    // %g keeps six significant digits, so sizes that print alike share one atlas.
    std::snprintf(size, sizeof size, "@%g", static_cast<double>(pixel_size));
    std::string name = "glyphs:" + font.name() + size;
    auto& atlases = registry();
    if (auto it = atlases.find(name); it != atlases.end()) return *it->second;

    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas(name, pixel_size));
    // At 24 px this asks for 288 and gets 512 wide; the height below asks for 96 and gets 128. The
    // width is final, only the height grows later.
    const int width = power_of_two_at_least(std::max(256, static_cast<int>(std::ceil(pixel_size * 12))));
    atlas->image_.width = width;
    atlas->image_.height = 0;
    atlas->grow(power_of_two_at_least(std::max(64, static_cast<int>(std::ceil(pixel_size * 4)))));
    // The printable ASCII set up front: most labels then never grow the atlas.
    for (char32_t c = 32; c < 127; ++c) atlas->add(font, c);
    // Taken before the move; the atlas stays at its heap address, so the reference outlives
    // rehashing of the registry.
    GlyphAtlas& out = *atlas;
    atlases.emplace(std::move(name), std::move(atlas));
    return out;
}

void GlyphAtlas::grow(int min_height) {
    int h = std::max(1, image_.height);
    while (h < min_height) h *= 2;
    if (h == image_.height) return;
    const std::size_t old_size = image_.rgba.size();
    image_.height = h;
    // The row stride is unchanged, so resizing keeps the old pixels in place and only the new tail
    // needs clearing.
    image_.rgba.resize(static_cast<std::size_t>(image_.width) * h * 4);
    fill_clear(image_, old_size);
    // Rows from the top stay where they are; only v is relative to the height.
    for (auto& [cp, g] : glyphs_) {
        (void)cp;
        // Old v times old height gives the pixel row back: v0 = 1/64 is row 1, which becomes 1/128
        // at height 128.
        const float top = g.v0 * static_cast<float>(old_size / 4 / image_.width);
        g.v0 = top / h;
        g.v1 = (top + g.height) / h;
    }
    dirty_ = true;
}

void GlyphAtlas::add(const Font& font, char32_t codepoint) {
    GlyphBitmap bmp = font.rasterize(codepoint, pixel_size_);
    Glyph g;
    g.x_offset = bmp.x_offset;
    g.y_offset = bmp.y_offset;
    const int w = bmp.image.width, h = bmp.image.height;
    if (w > 0 && h > 0) {
        // With width 256 and the pen at 240, a glyph 15 wide needs 257 and starts a new row.
        const bool new_row = pen_x_ + w + 2 * padding > image_.width;
        const int top = new_row ? pen_y_ + row_height_ : pen_y_;
        // Tested before the pen moves, so a rejected glyph takes no space; its blank entry is
        // still stored below, so it is not tried again.
        if (w + 2 * padding > image_.width || top + h + 2 * padding > widest_atlas) {
            log("glyph U+%04X of %s at %g px does not fit a glyph atlas; left blank", static_cast<unsigned>(codepoint),
                font.name().c_str(), static_cast<double>(pixel_size_));
        } else {
            if (new_row) {
                pen_x_ = 0;
                pen_y_ += row_height_;
                row_height_ = 0;
            }
            // Must precede the copy and the v values: growing may reallocate the pixels and
            // changes the height they are divided by.
            if (pen_y_ + h + 2 * padding > image_.height) grow(pen_y_ + h + 2 * padding);
            const int x = pen_x_ + padding, y = pen_y_ + padding;
            for (int row = 0; row < h; ++row)
                std::memcpy(&image_.rgba[(static_cast<std::size_t>(y + row) * image_.width + x) * 4],
                            &bmp.image.rgba[static_cast<std::size_t>(row) * w * 4], static_cast<std::size_t>(w) * 4);
            pen_x_ += w + 2 * padding;
            row_height_ = std::max(row_height_, h + 2 * padding);
            g.width = static_cast<float>(w);
            g.height = static_cast<float>(h);
            g.u0 = static_cast<float>(x) / image_.width;
            g.u1 = static_cast<float>(x + w) / image_.width;
            g.v0 = static_cast<float>(y) / image_.height;
            g.v1 = static_cast<float>(y + h) / image_.height;
            dirty_ = true;
        }
    }
    glyphs_[codepoint] = g;
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(const Font& font, char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it == glyphs_.end()) {
        add(font, codepoint);
        it = glyphs_.find(codepoint);
    }
    return it->second;
}

const Texture* GlyphAtlas::texture() {
    // A texture cache that was emptied since no longer holds ours.
    TextureCache& cache = texture_cache();
    if (texture_ && cache.releases() != releases_seen_) {
        const auto& all = cache.all();
        const bool still_there = std::any_of(all.begin(), all.end(), [this](const std::unique_ptr<Texture>& t) {
            // The address is compared first, so the serial is read only from a texture the cache
            // still holds, never through a stale pointer.
            return t.get() == texture_ && t->serial == serial_;
        });
        if (!still_there) texture_ = nullptr;
    }
    if (dirty_ || !texture_) {
        texture_ = cache.put(name_, image_);
        serial_ = texture_->serial;
        dirty_ = false;
    }
    releases_seen_ = cache.releases();
    return texture_;
}

}  // namespace engine
