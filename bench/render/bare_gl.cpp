/*
 * Replays a captured scene with direct GL calls, as a measure of what the same draw commands cost
 * without a renderer around them. The constructor uploads the textures, vertices and indices once
 * and turns each scene command into a small record; draw() then walks those records in scene
 * order, since later commands blend over earlier ones. With a BestPlan, records can also drop
 * blending, use a shader without the vertex colour, or replace the first command's geometry by
 * pieces of the background. The GL context must be current from construction to destruction.
 */
#include "bare_gl.h"

#include <cstddef>
#include <cstdio>

namespace bench_render {
namespace {

GLuint shader(GLenum kind, const char* text) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    // glCompileShader returns nothing, so a failure shows only through this query.
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) std::fprintf(stderr, "bare GL: shader does not compile\n");
    return s;
}

// A program of the two shaders; `tinted`: the texture times the vertex colour.
GLuint program(bool tinted) {
    // `u_frame` carries a scale in xy and an offset in zw, applied to scene coordinates. Both
    // variants name it alike, but each program has its own location and value for it.
    const char* vs = tinted ? R"(
attribute vec2 a_position;
attribute vec2 a_texcoord;
attribute vec4 a_color;
uniform vec4 u_frame;
varying vec2 v_texcoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_frame.xy + u_frame.zw, 0.0, 1.0);
    v_texcoord = a_texcoord;
    v_color = a_color;
})"
                            : R"(
attribute vec2 a_position;
attribute vec2 a_texcoord;
uniform vec4 u_frame;
varying vec2 v_texcoord;
void main() {
    gl_Position = vec4(a_position * u_frame.xy + u_frame.zw, 0.0, 1.0);
    v_texcoord = a_texcoord;
})";
    const char* fs = tinted ? R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texcoord;
varying vec4 v_color;
void main() { gl_FragColor = texture2D(u_texture, v_texcoord) * v_color; })"
                            : R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texcoord;
void main() { gl_FragColor = texture2D(u_texture, v_texcoord); })";
    GLuint p = glCreateProgram();
    glAttachShader(p, shader(GL_VERTEX_SHADER, vs));
    glAttachShader(p, shader(GL_FRAGMENT_SHADER, fs));
    // Locations take effect at the next link, so they are bound before it. Position and texture
    // coordinate have the same numbers in both programs, which lets draw() switch programs without
    // setting up the attributes again.
    glBindAttribLocation(p, 0, "a_position");
    glBindAttribLocation(p, 1, "a_texcoord");
    if (tinted) glBindAttribLocation(p, 2, "a_color");
    glLinkProgram(p);
    return p;
}

}  // namespace

BareGL::BareGL(const Snapshot& scene, bool nearest, const BestPlan* best) {
    program_ = program(true);
    u_frame_ = glGetUniformLocation(program_, "u_frame");
    // The second program exists only with a plan; otherwise its name stays 0, which draw() and the
    // destructor test.
    if (best) {
        plain_program_ = program(false);
        plain_u_frame_ = glGetUniformLocation(plain_program_, "u_frame");
    }
    // A copy, because background pieces may be appended. Adding them at the end leaves the scene's
    // own vertex positions unchanged, so the other commands' offsets still hold.
    std::vector<engine::Vertex> vertices = scene.vertices;
    for (std::size_t i = 0; i < scene.commands.size(); ++i) {
        const engine::DrawCommand& c = scene.commands[i];
        // Keyed by the engine texture's address: the first command that uses a texture uploads it,
        // and later ones find the GL name already there.
        auto [it, added] = textures_.emplace(c.texture, 0);
        if (added) {
            const engine::Image img = pixels_of(*c.texture);
            glGenTextures(1, &it->second);
            glBindTexture(GL_TEXTURE_2D, it->second);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         img.rgba.data());
        }
        Command cmd;
        // `first` counts indices for an indexed command and vertices for the others. An indexed
        // command also keeps its first vertex as the base its indices are relative to.
        if (c.index_count > 0)
            cmd = {it->second, c.blend, static_cast<GLint>(c.first_index), static_cast<GLsizei>(c.index_count), true,
                   c.first_vertex};
        else
            cmd = {it->second, c.blend, static_cast<GLint>(c.first_vertex), static_cast<GLsizei>(c.vertex_count), false,
                   0};
        if (best) {
            // The plan is read by command position, so it needs an entry in both lists for every
            // scene command, in the same order.
            cmd.unblended = best->unblended[i];
            cmd.plain = best->plain[i];
            if (i == 0 && !best->background.empty()) {
                // The background's pieces that show, after the scene's vertices.
                const engine::Vertex corner = scene.vertices[c.first_vertex];
                // `first` is the buffer's size before the pieces go in and `count` its growth:
                // after 1000 scene vertices, two visible pieces give first 1000 and count 12. If
                // no piece has any width, the count is 0 and draw() skips the command.
                cmd.first = static_cast<GLint>(vertices.size());
                for (const BestPlan::Piece& p : best->background) {
                    if (!(p.x0 < p.x1)) continue;
                    auto at = [&](float x, float y, float u, float v) {
                        // Starting from the background's first vertex keeps its colour; only
                        // position and texture coordinates differ from piece to piece.
                        engine::Vertex k = corner;
                        k.x = x;
                        k.y = y;
                        k.u = u;
                        k.v = v;
                        return k;
                    };
                    const engine::Vertex bl = at(p.x0, p.y0, p.u0, p.v0), br = at(p.x1, p.y0, p.u1, p.v0),
                                         tr = at(p.x1, p.y1, p.u1, p.v1), tl = at(p.x0, p.y1, p.u0, p.v1);
                    for (const engine::Vertex& k : {bl, br, tr, bl, tr, tl}) vertices.push_back(k);
                }
                cmd.count = static_cast<GLsizei>(vertices.size()) - cmd.first;
            }
        }
        commands_.push_back(cmd);
    }
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(engine::Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &index_buffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.indices.size() * sizeof(std::uint16_t)),
                 scene.indices.data(), GL_STATIC_DRAW);
}

BareGL::~BareGL() {
    for (auto& [t, name] : textures_) glDeleteTextures(1, &name);
    glDeleteBuffers(1, &buffer_);
    glDeleteBuffers(1, &index_buffer_);
    glDeleteProgram(program_);
    if (plain_program_) glDeleteProgram(plain_program_);
}

// The viewport takes the given size while the scale below uses the fixed frame size, so the scene
// is stretched to fill whatever target is passed.
void BareGL::draw(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // A uniform is set on the program in use, so each program is made current for its own. The
    // scale and offset map x = 0 to -1 and x = frame_width to 1. The tinted program comes last
    // because `in_use` starts with it.
    if (plain_program_) {
        glUseProgram(plain_program_);
        glUniform4f(plain_u_frame_, 2.0f / frame_width, 2.0f / frame_height, -1.0f, -1.0f);
    }
    glUseProgram(program_);
    glUniform4f(u_frame_, 2.0f / frame_width, 2.0f / frame_height, -1.0f, -1.0f);
    GLuint in_use = program_;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Moves all three attributes to start at vertex `base`. GL ES 2 has no draw call that adds a
    // base vertex, so this does it: with base 100, index 5 reads vertex 105. Colour bytes are
    // normalised, 255 becoming 1.0.
    auto point_attributes = [](std::size_t base) {
        const std::size_t at = base * sizeof(engine::Vertex);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex),
                              reinterpret_cast<const void*>(at + offsetof(engine::Vertex, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex),
                              reinterpret_cast<const void*>(at + offsetof(engine::Vertex, u)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(engine::Vertex),
                              reinterpret_cast<const void*>(at + offsetof(engine::Vertex, r)));
    };
    point_attributes(0);
    // The flag and the GL state must start out equal, as the previous frame may have ended with
    // blending off.
    bool blending = true;
    glEnable(GL_BLEND);
    for (const Command& c : commands_) {
        if (c.count == 0) continue;
        glBindTexture(GL_TEXTURE_2D, c.texture);
        // True only when the command wants the other state, so runs of like commands make no
        // enable or disable calls.
        if (c.unblended != !blending) {
            blending = !c.unblended;
            if (blending) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
        }
        const GLuint want = c.plain ? plain_program_ : program_;
        if (want != in_use) {
            glUseProgram(want);
            in_use = want;
        }
        // Additive adds the source, weighted by its alpha, to what is there; the other mode also
        // fades what is there by one minus that alpha. Neither matters while blending is off.
        if (c.blend == engine::Blend::additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (c.indexed) {
            point_attributes(c.base);
            // The last argument is a byte offset into the bound index buffer: first index 12
            // becomes byte 24.
            glDrawElements(GL_TRIANGLES, c.count, GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<std::size_t>(c.first) * sizeof(std::uint16_t)));
            // Back to the buffer's start, since an unindexed command's `first` counts from vertex
            // 0.
            point_attributes(0);
        } else {
            glDrawArrays(GL_TRIANGLES, c.first, c.count);
        }
    }
}

}  // namespace bench_render
