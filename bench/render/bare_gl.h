#pragma once
// The floor to measure the renderer against: a bare GL ES 2 program that
// draws the busy scene's triangles with one shader, each picture its own
// texture, the vertices uploaded once, no scene graph, nothing but the draws.
// Naive, it blends everything and multiplies every pixel by its colour; its
// best form follows a BestPlan (the opaque bottom unblended, the background
// only where it shows, a plain shader for pictures drawn as they are).

#include <GLES2/gl2.h>

#include <unordered_map>
#include <vector>

#include "busy_scene.h"

namespace bench_render {

class BareGL {
public:
    // Needs a current GL ES 2 context; uploads the pictures and the vertices.
    // `nearest`: sample the pictures nearest instead of linear.
    BareGL(const Snapshot& scene, bool nearest, const BestPlan* best = nullptr);
    ~BareGL();
    void draw(int width, int height);
    int draw_calls() const { return static_cast<int>(commands_.size()); }

private:
    struct Command {
        GLuint texture;
        engine::Blend blend;
        GLint first;  // of vertices; of indices when indexed
        GLsizei count;
        bool indexed;
        std::size_t base;  // the first vertex of an indexed command
        bool unblended = false;
        bool plain = false;
    };
    std::vector<Command> commands_;
    std::unordered_map<const engine::Texture*, GLuint> textures_;
    GLuint program_ = 0, plain_program_ = 0, buffer_ = 0, index_buffer_ = 0;
    GLint u_frame_ = -1, plain_u_frame_ = -1;
};

}  // namespace bench_render
