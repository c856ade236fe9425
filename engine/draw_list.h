#pragma once
// What a frame draws, as textured triangles grouped into commands.
// The scene graph fills it; a renderer (OpenGL ES, or a test) consumes it.

#include <cstdint>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct Texture;

// Positions in the design frame (origin bottom left); u, v in the texture's own
// 0..1 range with v = 0 at the picture's top row; colour premultiplied by nothing.
struct Vertex {
    float x, y;
    float u, v;
    std::uint8_t r, g, b, a;
};

enum class Blend : std::uint8_t {
    alpha,     // src alpha, one minus src alpha
    additive,  // src alpha, one
};

struct DrawCommand {
    const Texture* texture = nullptr;  // never null in a filled list
    Blend blend = Blend::alpha;
    std::uint32_t first_vertex = 0;
    std::uint32_t vertex_count = 0;  // a multiple of 3: a triangle list (unless indexed)
    // Indexed (index_count > 0): the triangles are `index_count` indices from
    // `first_index` on, each counted from the command's first vertex; a mesh
    // whose corners are shared is drawn with each vertex once.
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;  // a multiple of 3
    // A rectangle of the design frame every point of which the triangles
    // cover (none when empty): what an opaque picture hides of those before it.
    float cover_x0 = 0, cover_y0 = 0, cover_x1 = 0, cover_y1 = 0;
};

class DrawList {
public:
    void clear() {
        vertices_.clear();
        indices_.clear();
        commands_.clear();
    }

    // Two triangles: corners in the order bottom-left, bottom-right, top-right, top-left.
    void add_quad(const Texture* texture, Blend blend, const Vertex (&corners)[4]) {
        Vertex* v = reserve(texture, blend, 6);
        v[0] = corners[0];
        v[1] = corners[1];
        v[2] = corners[2];
        v[3] = corners[0];
        v[4] = corners[2];
        v[5] = corners[3];
    }

    // Room for `count` vertices of triangles in one command; merges with the last
    // command when it draws the same texture with the same blend.
    Vertex* reserve(const Texture* texture, Blend blend, std::uint32_t count) {
        if (commands_.empty() || commands_.back().texture != texture || commands_.back().blend != blend ||
            commands_.back().index_count > 0) {
            commands_.push_back({texture, blend, static_cast<std::uint32_t>(vertices_.size()), 0});
        }
        commands_.back().vertex_count += count;
        vertices_.resize(vertices_.size() + count);
        return vertices_.data() + vertices_.size() - count;
    }

    // An indexed command of its own: room for `vertex_count` vertices (at most
    // `max_indexed_vertices`) and `index_count` indices into them.
    static constexpr std::uint32_t max_indexed_vertices = 65536;  // what 16-bit indices reach
    struct Mesh {
        Vertex* vertices;
        std::uint16_t* indices;
    };
    Mesh reserve_indexed(const Texture* texture, Blend blend, std::uint32_t vertex_count, std::uint32_t index_count) {
        commands_.push_back({texture, blend, static_cast<std::uint32_t>(vertices_.size()), vertex_count,
                             static_cast<std::uint32_t>(indices_.size()), index_count});
        vertices_.resize(vertices_.size() + vertex_count);
        indices_.resize(indices_.size() + index_count);
        return {vertices_.data() + vertices_.size() - vertex_count, indices_.data() + indices_.size() - index_count};
    }

    // Notes that the last command covers the rectangle (x0, y0)-(x1, y1) of
    // the design frame entirely; the biggest such rectangle is kept.
    void cover_last(float x0, float y0, float x1, float y1) {
        if (commands_.empty() || !(x0 < x1 && y0 < y1)) return;
        DrawCommand& c = commands_.back();
        if ((x1 - x0) * (y1 - y0) <= (c.cover_x1 - c.cover_x0) * (c.cover_y1 - c.cover_y0)) return;
        c.cover_x0 = x0;
        c.cover_y0 = y0;
        c.cover_x1 = x1;
        c.cover_y1 = y1;
    }

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint16_t>& indices() const { return indices_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }

private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
    std::vector<DrawCommand> commands_;
};

}  // namespace engine
