#include "engine/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/draw_list.h"
#include "engine/texture_cache.h"

namespace engine {
namespace {

bool corners_on_screen(const Point (&p)[4]) {
    const Size frame = director().win_size();
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Point& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // NaN corners fail every comparison and are culled too.
    return x1 >= 0.0f && y1 >= 0.0f && x0 <= frame.width && y0 <= frame.height;
}

void emit_mesh(DrawList& list, const Texture* tex, const Affine& world, Size size, const WavesGrid& g,
               Color3B c, std::uint8_t alpha) {
    const int cols = std::clamp(g.columns, 1, 256), rows = std::clamp(g.rows, 1, 256);
    const float t = g.duration > 0 ? std::min(g.time / g.duration, 1.0f) : 0.0f;
    constexpr float pi = 3.14159265358979f;
    auto vertex = [&](int i, int j) {
        float x = size.width * i / cols, y = size.height * j / rows;
        const float phase = t * pi * static_cast<float>(g.waves) * 2.0f;
        const float dx = g.vertical ? std::sin(phase + y * 0.01f) * g.amplitude : 0.0f;
        const float dy = g.horizontal ? std::sin(phase + x * 0.01f) * g.amplitude : 0.0f;
        const Point p = world.apply({x + dx, y + dy});
        return Vertex{p.x, p.y, static_cast<float>(i) / cols, 1.0f - static_cast<float>(j) / rows, c.r, c.g, c.b, alpha};
    };
    Vertex* v = list.reserve(tex, Blend::alpha, static_cast<std::uint32_t>(cols * rows * 6));
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const Vertex bl = vertex(i, j), br = vertex(i + 1, j), tr = vertex(i + 1, j + 1), tl = vertex(i, j + 1);
            *v++ = bl;
            *v++ = br;
            *v++ = tr;
            *v++ = bl;
            *v++ = tr;
            *v++ = tl;
        }
    }
}

}  // namespace

bool on_screen(const Affine& world, Size s) {
    const Point p[4] = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({s.width, s.height}),
                        world.apply({0, s.height})};
    return corners_on_screen(p);
}

void draw_picture(DrawList& list, const Texture* texture, const Affine& world, Size s, Color3B c, std::uint8_t a) {
    const Point p[4] = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({s.width, s.height}),
                        world.apply({0, s.height})};
    if (!corners_on_screen(p)) return;
    const Vertex v[4] = {{p[0].x, p[0].y, 0, 1, c.r, c.g, c.b, a},
                         {p[1].x, p[1].y, 1, 1, c.r, c.g, c.b, a},
                         {p[2].x, p[2].y, 1, 0, c.r, c.g, c.b, a},
                         {p[3].x, p[3].y, 0, 0, c.r, c.g, c.b, a}};
    list.add_quad(texture, Blend::alpha, v);
}

Sprite::Sprite(const Texture* texture) : texture_(texture) { set_content_size(texture->size); }

std::unique_ptr<Sprite> Sprite::create(const std::string& picture) {
    return std::unique_ptr<Sprite>(new Sprite(texture_cache().get(picture)));
}

void Sprite::set_texture(const std::string& picture) { texture_ = texture_cache().get(picture); }

void Sprite::set_frame(const Texture* texture) {
    if (!texture) return;
    texture_ = texture;
    set_content_size(texture->size);
}

void Sprite::draw(DrawList& list, const Affine& world) const {
    const Size s = content_size();
    const Color3B c = color();
    if (const WavesGrid* g = grid()) {
        emit_mesh(list, texture_, world, s, *g, c, opacity());
        return;
    }
    draw_picture(list, texture_, world, s, c, opacity());
}

}  // namespace engine
