#include "engine/label.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/font.h"
#include "engine/glyph_atlas.h"
#include "engine/services.h"
#include "engine/sprite.h"

namespace engine {

Label::Label(const std::string& text, std::shared_ptr<Font> font, float size)
    : font_(std::move(font)), size_(size) {
    set_text(text);
}

std::unique_ptr<Label> Label::create(const std::string& text, const std::string& font, float size) {
    return std::unique_ptr<Label>(new Label(text, font_source().font(font), size));
}

void Label::set_text(const std::string& text) {
    text_ = text;
    set_content_size(font_->measure(text_, size_));
}

namespace {

// Glyphs are rasterised at most this big; bigger labels scale them up.
constexpr float largest_glyph_pixels = 256.0f;

}  // namespace

// One quad per glyph from the font's glyph atlas, laid out as `measure` lays
// out the box: the pen from the box's left edge, the baseline `ascent` below its top.
void Label::draw(DrawList& list, const Affine& world) const {
    if (text_.empty() || !(size_ > 0.0f) || !std::isfinite(size_)) return;
    const Size box = content_size();
    if (!on_screen(world, box)) return;

    const float raster = std::min(size_, largest_glyph_pixels);
    const float k = size_ / raster;
    GlyphAtlas& atlas = GlyphAtlas::of(*font_, raster);
    const std::vector<PlacedGlyph> placed = font_->layout(text_, size_);
    for (const PlacedGlyph& g : placed) atlas.glyph(*font_, g.codepoint);  // all added before any u, v is read
    const Texture* texture = atlas.texture();
    if (!texture) return;

    const float baseline = box.height - font_->ascent(size_);
    const Color3B c = color();
    const std::uint8_t a = opacity();
    for (const PlacedGlyph& g : placed) {
        const GlyphAtlas::Glyph& gl = atlas.glyph(*font_, g.codepoint);
        if (gl.width <= 0.0f || gl.height <= 0.0f) continue;
        const float x0 = g.x + gl.x_offset * k, x1 = x0 + gl.width * k;
        const float y1 = baseline - gl.y_offset * k, y0 = y1 - gl.height * k;
        const Point p[4] = {world.apply({x0, y0}), world.apply({x1, y0}), world.apply({x1, y1}), world.apply({x0, y1})};
        const Vertex v[4] = {{p[0].x, p[0].y, gl.u0, gl.v1, c.r, c.g, c.b, a},
                             {p[1].x, p[1].y, gl.u1, gl.v1, c.r, c.g, c.b, a},
                             {p[2].x, p[2].y, gl.u1, gl.v0, c.r, c.g, c.b, a},
                             {p[3].x, p[3].y, gl.u0, gl.v0, c.r, c.g, c.b, a}};
        list.add_quad(texture, Blend::alpha, v);
    }
}

}  // namespace engine
