#pragma once
// A TrueType font: measures text for label boxes and rasterises glyphs for the renderer.
// Both use the same metrics, so a label's box is exactly what is drawn.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"
#include "engine/services.h"

namespace engine {

struct PlacedGlyph {
    char32_t codepoint;
    float x;        // pen position of the glyph's origin, from the text's left edge
    float advance;  // horizontal advance in pixels
};

struct GlyphBitmap {
    Image image;      // white glyph, coverage in alpha
    float x_offset;   // from the pen position to the bitmap's left edge
    float y_offset;   // from the baseline down to the bitmap's top edge (negative: above)
};

class Font {
public:
    // A font from the bytes of its .ttf file, named `name` (where they came
    // from: glyph atlases are kept by it); null if they cannot be parsed.
    static std::shared_ptr<Font> from_bytes(std::vector<unsigned char> bytes, std::string name);
    // A font without a file: boxes of fixed proportions, so the game goes on.
    static std::shared_ptr<Font> fallback();

    ~Font();

    const std::string& name() const { return name_; }
    bool is_fallback() const { return data_.empty(); }

    // The box of a single line of text at `pixel_size`: width from the advances
    // (with kerning), height ascent to descent, both rounded up to whole pixels.
    Size measure(std::string_view utf8, float pixel_size) const;
    // Pen positions of each glyph of a line.
    std::vector<PlacedGlyph> layout(std::string_view utf8, float pixel_size) const;
    // Distance from the top of the text box to the baseline.
    float ascent(float pixel_size) const;
    GlyphBitmap rasterize(char32_t codepoint, float pixel_size) const;

private:
    Font() = default;
    struct Info;
    std::string name_;
    std::vector<unsigned char> data_;
    std::unique_ptr<Info> info_;
};

// Decodes UTF-8; invalid bytes become U+FFFD.
std::vector<char32_t> decode_utf8(std::string_view text);

}  // namespace engine
