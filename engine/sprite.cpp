#include "engine/sprite.h"

#include <algorithm>
#include <vector>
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

// The points of a waves grid: point (i, j) is the corner of columns i and rows
// j counted from the bottom left, moved by the waves and mapped by `world`.
struct WavesPoints {
    const Affine& world;
    Size size;
    int cols, rows;
    float phase, amplitude;
    bool horizontal, vertical;
    Color3B c;
    std::uint8_t alpha;
    // A row's sideways sway and a column's bob, worked out once for the grid
    // rather than once for each of its points.
    std::vector<float> row_dx, column_dy;

    WavesPoints(const Affine& w, Size s, const WavesGrid& g, Color3B colour, std::uint8_t a)
        : world(w), size(s), cols(std::clamp(g.columns, 1, 256)), rows(std::clamp(g.rows, 1, 256)),
          amplitude(g.amplitude), horizontal(g.horizontal), vertical(g.vertical), c(colour), alpha(a) {
        constexpr float pi = 3.14159265358979f;
        const float t = g.duration > 0 ? std::min(g.time / g.duration, 1.0f) : 0.0f;
        phase = t * pi * static_cast<float>(g.waves) * 2.0f;
        row_dx.resize(static_cast<std::size_t>(rows) + 1);
        for (int j = 0; j <= rows; ++j) row_dx[j] = vertical ? std::sin(phase + y_of(j) * 0.01f) * amplitude : 0.0f;
        column_dy.resize(static_cast<std::size_t>(cols) + 1);
        for (int i = 0; i <= cols; ++i)
            column_dy[i] = horizontal ? std::sin(phase + x_of(i) * 0.01f) * amplitude : 0.0f;
    }
    float x_of(int i) const { return size.width * i / cols; }
    float y_of(int j) const { return size.height * j / rows; }
    Vertex operator()(int i, int j) const {
        const Point p = world.apply({x_of(i) + row_dx[j], y_of(j) + column_dy[i]});
        return Vertex{p.x, p.y, static_cast<float>(i) / cols, 1.0f - static_cast<float>(j) / rows, c.r, c.g, c.b, alpha};
    }
};

void put_quad(Vertex*& v, const Vertex& bl, const Vertex& br, const Vertex& tr, const Vertex& tl) {
    *v++ = bl;
    *v++ = br;
    *v++ = tr;
    *v++ = bl;
    *v++ = tr;
    *v++ = tl;
}

}  // namespace

void draw_waves_cells(DrawList& list, const Texture* texture, const Affine& world, Size size, const WavesGrid& grid,
                      Color3B colour, std::uint8_t opacity) {
    const WavesPoints point(world, size, grid, colour, opacity);
    Vertex* v = list.reserve(texture, Blend::alpha, static_cast<std::uint32_t>(point.cols * point.rows * 6));
    for (int j = 0; j < point.rows; ++j)
        for (int i = 0; i < point.cols; ++i)
            put_quad(v, point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1));
}

namespace {

// Notes what the grid surely covers: the rectangle inside its edges. Every
// point of the left column lies left of it, every point of the right column
// right of it, and so on, so the edges go once around it and the mesh, however
// it bends, covers all of it. Nothing when turned or mirrored.
void note_cover(DrawList& list, const WavesPoints& point) {
    float left = -INFINITY, right = INFINITY, bottom = -INFINITY, top = INFINITY;
    bool finite = true;  // a point that is not drawn where it should be covers nothing
    auto seen = [&](const Vertex& v) { finite = finite && std::isfinite(v.x) && std::isfinite(v.y); };
    for (int j = 0; j <= point.rows; ++j) {
        const Vertex l = point(0, j), r = point(point.cols, j);
        seen(l);
        seen(r);
        left = std::max(left, l.x);
        right = std::min(right, r.x);
    }
    for (int i = 0; i <= point.cols; ++i) {
        const Vertex b = point(i, 0), t = point(i, point.rows);
        seen(b);
        seen(t);
        bottom = std::max(bottom, b.y);
        top = std::min(top, t.y);
    }
    if (finite) list.cover_last(left, bottom, right, top);
}

}  // namespace

void draw_waves(DrawList& list, const Texture* texture, const Affine& world, Size size, const WavesGrid& grid,
                Color3B colour, std::uint8_t opacity) {
    const WavesPoints point(world, size, grid, colour, opacity);
    const int cols = point.cols, rows = point.rows;
    if (!grid.horizontal || !grid.vertical) {
        // Waving along one axis moves every point of a row (or of a column)
        // alike, so its cells together are one parallelogram: one quad for
        // it, with the very corners the cells had.
        if (!grid.horizontal && !grid.vertical) {
            Vertex* v = list.reserve(texture, Blend::alpha, 6);
            put_quad(v, point(0, 0), point(cols, 0), point(cols, rows), point(0, rows));
        } else if (grid.vertical) {  // each row sways sideways as one
            Vertex* v = list.reserve(texture, Blend::alpha, static_cast<std::uint32_t>(rows * 6));
            Vertex bottom_left = point(0, 0), bottom_right = point(cols, 0);
            for (int j = 0; j < rows; ++j) {
                const Vertex top_left = point(0, j + 1), top_right = point(cols, j + 1);
                put_quad(v, bottom_left, bottom_right, top_right, top_left);
                bottom_left = top_left;
                bottom_right = top_right;
            }
        } else {  // each column bobs up and down as one
            Vertex* v = list.reserve(texture, Blend::alpha, static_cast<std::uint32_t>(cols * 6));
            Vertex bottom_left = point(0, 0), top_left = point(0, rows);
            for (int i = 0; i < cols; ++i) {
                const Vertex bottom_right = point(i + 1, 0), top_right = point(i + 1, rows);
                put_quad(v, bottom_left, bottom_right, top_right, top_left);
                bottom_left = bottom_right;
                top_left = top_right;
            }
        }
        note_cover(list, point);
        return;
    }
    const auto points = static_cast<std::uint32_t>((cols + 1) * (rows + 1));
    if (points > DrawList::max_indexed_vertices) {
        draw_waves_cells(list, texture, world, size, grid, colour, opacity);
        return;
    }
    // Waving both ways: each point once, the cells' triangles as indices.
    const DrawList::Mesh mesh =
        list.reserve_indexed(texture, Blend::alpha, points, static_cast<std::uint32_t>(cols * rows * 6));
    Vertex* v = mesh.vertices;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) *v++ = point(i, j);
    std::uint16_t* k = mesh.indices;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const auto bl = static_cast<std::uint16_t>(j * (cols + 1) + i), br = static_cast<std::uint16_t>(bl + 1);
            const auto tl = static_cast<std::uint16_t>(bl + cols + 1), tr = static_cast<std::uint16_t>(tl + 1);
            *k++ = bl;
            *k++ = br;
            *k++ = tr;
            *k++ = bl;
            *k++ = tr;
            *k++ = tl;
        }
    note_cover(list, point);
}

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
        draw_waves(list, texture_, world, s, *g, c, opacity());
        return;
    }
    draw_picture(list, texture_, world, s, c, opacity());
}

}  // namespace engine
