/*
 * Paints a frame as a stack of textured full-width quads, one draw call each, to measure little
 * more than pixel filling. The constructor does the costly work once: it builds the program, two
 * frame-sized textures and a static vertex buffer whose quad count follows from `layers`. draw()
 * then sets the GL state and walks that buffer in order, the first quad opaque and the later ones
 * blended over it. The context used for construction must also be current for draw() and the
 * destructor.
 */
#include "floor.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace bench_floor {
namespace {

GLuint shader(GLenum kind, const char* text) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
}

GLuint texture(int w, int h, std::uint8_t alpha) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            // The casts keep the low eight bits, so the pattern wraps: x = 100, y = 10 gives 310,
            // stored as 54.
            p[0] = static_cast<std::uint8_t>(x * 3 + y);
            p[1] = static_cast<std::uint8_t>(x + y * 5);
            p[2] = static_cast<std::uint8_t>(x ^ y);
            p[3] = alpha;
        }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // No mipmaps are uploaded, and GL ES 2 samples a texture with a side such as 768, not a power
    // of two, only with clamped wrapping and a filter that needs no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return t;
}

}  // namespace

Floor::Floor(int width, int height, double layers) : width_(width), height_(height), layers_(layers) {
    program_ = glCreateProgram();
    glAttachShader(program_, shader(GL_VERTEX_SHADER, R"(
attribute vec2 a_position;
attribute vec2 a_texcoord;
varying vec2 v_texcoord;
void main() {
    gl_Position = vec4(a_position, 0.0, 1.0);
    v_texcoord = a_texcoord;
})"));
    glAttachShader(program_, shader(GL_FRAGMENT_SHADER, R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texcoord;
void main() { gl_FragColor = texture2D(u_texture, v_texcoord); })"));
    glBindAttribLocation(program_, 0, "a_position");
    glBindAttribLocation(program_, 1, "a_texcoord");
    glLinkProgram(program_);
    opaque_ = texture(width, height, 255);
    see_through_ = texture(width, height, 128);

    // Whole layers, then the part of one: full width, that part of the height.
    std::vector<float> v;
    double left = layers;
    // 2.25 layers give parts of 1, 1 and 0.25: three quads, the last with its top at -0.5. The
    // small bound keeps a rounding remainder from becoming one more quad.
    while (left > 1e-6) {
        const float part = static_cast<float>(std::min(1.0, left));
        const float top = -1.0f + 2.0f * part;
        // The texture's v stops at `part` too, so a partial layer keeps one texel to a pixel
        // instead of squeezing the whole picture.
        const float q[] = {-1, -1, 0, 0, 1, -1, 1, 0, 1, top, 1, part, -1, -1, 0, 0, 1, top, 1, part, -1, top, 0, part};
        v.insert(v.end(), std::begin(q), std::end(q));
        left -= part;
        ++quads_;
    }
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
}

Floor::~Floor() {
    glDeleteBuffers(1, &buffer_);
    glDeleteTextures(1, &opaque_);
    glDeleteTextures(1, &see_through_);
    glDeleteProgram(program_);
}

void Floor::draw() {
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));
    for (int i = 0; i < quads_; ++i) {
        // Quad 0 has to switch blending off again, because a previous draw() of two or more quads
        // left it on.
        if (i == 0) {
            glDisable(GL_BLEND);
            glBindTexture(GL_TEXTURE_2D, opaque_);
        } else if (i == 1) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glBindTexture(GL_TEXTURE_2D, see_through_);
        }
        glDrawArrays(GL_TRIANGLES, 6 * i, 6);
    }
}

}  // namespace bench_floor
