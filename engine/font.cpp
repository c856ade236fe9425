/*
 * Turns text into pen positions, box sizes and glyph bitmaps through stb_truetype, or by fixed
 * proportions when there is no font file. A string is decoded to code points, layout() walks them
 * with a pen, and measure() takes its width from where that pen ends. An empty data_ selects the
 * fixed proportions; info_ is null then and must not be touched.
 */
#include "engine/font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps stb's type out of the header. The stbtt_fontinfo points into data_, so those bytes must
// stay put while it is used.
struct Font::Info {
    stbtt_fontinfo info;
    int ascent = 0, descent = 0, line_gap = 0;
};

Font::~Font() = default;

std::shared_ptr<Font> Font::from_bytes(std::vector<unsigned char> bytes, std::string name) {
    // A font file's header takes 12 bytes. This also keeps out an empty vector, which
    // is_fallback() would take for the font without a file.
    if (bytes.size() < 12) return nullptr;
    std::shared_ptr<Font> font(new Font());
    font->data_ = std::move(bytes);
    font->info_ = std::make_unique<Info>();
    const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info_->info, font->data_.data(), offset)) return nullptr;
    stbtt_GetFontVMetrics(&font->info_->info, &font->info_->ascent, &font->info_->descent, &font->info_->line_gap);
    // The pixel scale divides by this height, so zero cannot be used.
    if (font->info_->ascent - font->info_->descent <= 0) return nullptr;
    font->name_ = std::move(name);
    return font;
}

std::shared_ptr<Font> Font::fallback() {
    std::shared_ptr<Font> font(new Font());
    font->name_ = "fallback";
    return font;
}

// The lead byte tells how many bytes follow, and the low six bits of each are shifted in. For C3
// A9: C3 & 1F is 3, then 3 << 6 | 29 (hex) gives U+00E9.
std::vector<char32_t> decode_utf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Steps over the lead byte alone, so the byte that broke the sequence is read again as
            // a possible start.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::vector<PlacedGlyph> Font::layout(std::string_view utf8, float pixel_size) const {
    std::vector<PlacedGlyph> glyphs;
    const std::vector<char32_t> cps = decode_utf8(utf8);
    glyphs.reserve(cps.size());
    float pen = 0.0f;
    if (is_fallback()) {
        for (char32_t cp : cps) {
            glyphs.push_back({cp, pen, pixel_size * 0.6f});
            pen += pixel_size * 0.6f;
        }
        return glyphs;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info_->info, pixel_size);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info_->info, static_cast<int>(cps[i]), &advance, &lsb);
        float adv = advance * scale;
        // Kerning with the next glyph goes into this one's advance, so x + advance is where the
        // next pen starts. The last glyph has no pair.
        if (i + 1 < cps.size())
            adv += scale * stbtt_GetCodepointKernAdvance(&info_->info, static_cast<int>(cps[i]), static_cast<int>(cps[i + 1]));
        glyphs.push_back({cps[i], pen, adv});
        pen += adv;
    }
    return glyphs;
}

Size Font::measure(std::string_view utf8, float pixel_size) const {
    if (!(pixel_size > 0.0f) || !std::isfinite(pixel_size)) return {};
    float width = 0.0f;
    // The last glyph's end is what stays; an empty text has width 0 but keeps the line's height.
    for (const PlacedGlyph& g : layout(utf8, pixel_size)) width = g.x + g.advance;
    float height = pixel_size;
    if (!is_fallback()) {
        const float scale = stbtt_ScaleForPixelHeight(&info_->info, pixel_size);
        height = (info_->ascent - info_->descent) * scale;
    }
    return {std::ceil(width), std::ceil(height)};
}

float Font::ascent(float pixel_size) const {
    if (is_fallback()) return pixel_size * 0.8f;
    return info_->ascent * stbtt_ScaleForPixelHeight(&info_->info, pixel_size);
}

GlyphBitmap Font::rasterize(char32_t codepoint, float pixel_size) const {
    GlyphBitmap out{};
    if (is_fallback()) {
        // A plain box a little smaller than the advance.
        const int w = std::max(1, static_cast<int>(pixel_size * 0.5f));
        // At 20 pixels the box is 10 x 14 with its top 14 above the baseline. ascent() gives 16
        // there, so the box starts 2 below the text's top.
        const int h = std::max(1, static_cast<int>(pixel_size * 0.7f));
        out.image.width = w;
        out.image.height = h;
        out.image.rgba.assign(static_cast<std::size_t>(w) * h * 4, 255);
        out.x_offset = pixel_size * 0.05f;
        out.y_offset = -pixel_size * 0.7f;
        return out;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info_->info, pixel_size);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // A glyph without an outline, such as a space, comes back 0 x 0, and the copy below then reads
    // nothing.
    unsigned char* bitmap =
        stbtt_GetCodepointBitmap(&info_->info, scale, scale, static_cast<int>(codepoint), &w, &h, &xoff, &yoff);
    out.x_offset = static_cast<float>(xoff);
    out.y_offset = static_cast<float>(yoff);
    out.image.width = w;
    out.image.height = h;
    out.image.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        out.image.rgba[i * 4 + 0] = 255;
        out.image.rgba[i * 4 + 1] = 255;
        out.image.rgba[i * 4 + 2] = 255;
        out.image.rgba[i * 4 + 3] = bitmap[i];
    }
    stbtt_FreeBitmap(bitmap, nullptr);
    return out;
}

}  // namespace engine
