#pragma once
// The glyphs of one font at one pixel size, rasterised on first use into one
// engine-made texture of the texture cache, for labels to draw from.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/font.h"
#include "engine/geometry.h"

namespace engine {

struct Texture;

class GlyphAtlas {
public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas texture, v = 0 at its top row
        float width = 0, height = 0;           // bitmap size in pixels (0 for blanks)
        float x_offset = 0;                    // pen position to the bitmap's left edge
        float y_offset = 0;                    // baseline down to the bitmap's top edge
    };

    // The atlas of `font` at `pixel_size`, made on first use and kept.
    static GlyphAtlas& of(const Font& font, float pixel_size);

    // A glyph, rasterised and added if new. Adding one may grow the atlas,
    // which moves the u, v of every glyph: add all of a text's glyphs first,
    // then read them.
    const Glyph& glyph(const Font& font, char32_t codepoint);
    // The texture holding every glyph added so far; hands new glyphs to the
    // texture cache (bumping the texture's revision) when there are any.
    const Texture* texture();

private:
    GlyphAtlas(std::string name, float pixel_size) : name_(std::move(name)), pixel_size_(pixel_size) {}
    void add(const Font& font, char32_t codepoint);
    void grow(int min_height);

    std::string name_;
    float pixel_size_;
    Image image_;
    int pen_x_ = 0, pen_y_ = 0, row_height_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Texture* texture_ = nullptr;
    std::uint64_t serial_ = 0;         // of texture_, which a later texture at its address would not share
    std::uint64_t releases_seen_ = 0;  // the texture cache's count of releases when texture_ was last seen there
    bool dirty_ = true;
};

}  // namespace engine
