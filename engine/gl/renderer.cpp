#include "engine/gl/renderer.h"

#include <GLES2/gl2.h>
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "engine/services.h"
#include "engine/texture_cache.h"

namespace engine {
namespace {

// 2048 square pages: a case's pictures fill two, and growing a page stays
// cheap on a software renderer (a 4096 page cost 50 ms at start-up and a
// third more memory over a playthrough).
constexpr int default_page_side = 2048;
constexpr int first_page_height = 256;  // a page's texture starts this tall and grows
constexpr int gutter = 1;  // edge pixels repeated around each picture, so filtering never reads a neighbour

// One pair of shaders in two forms: tinted, carrying each vertex's colour and
// opacity to its pixels, and plain, for pictures drawn as they are (white,
// fully opaque vertices), with no colour to carry to every pixel, which a
// software rasteriser feels. The tinted form is compiled with TINTED defined.
const char* const vertex_shader = R"(
attribute vec2 a_position;
attribute vec2 a_texcoord;
uniform vec4 u_frame;
varying vec2 v_texcoord;
#ifdef TINTED
attribute vec4 a_color;
varying vec4 v_color;
#endif
void main() {
    gl_Position = vec4(a_position * u_frame.xy + u_frame.zw, 0.0, 1.0);
    v_texcoord = a_texcoord;
#ifdef TINTED
    v_color = a_color;
#endif
}
)";

const char* const fragment_shader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texcoord;
#ifdef TINTED
varying vec4 v_color;
#endif
void main() {
#ifdef TINTED
    gl_FragColor = texture2D(u_texture, v_texcoord) * v_color;
#else
    gl_FragColor = texture2D(u_texture, v_texcoord);
#endif
}
)";

enum Attribute : GLuint { a_position = 0, a_texcoord = 1, a_color = 2 };

int power_of_two_at_least(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

// The engine's stand-in for a picture that does not decode: the same
// magenta and white checker the texture cache shows for a missing one.
Image stand_in() {
    const int side = static_cast<int>(TextureCache::stand_in_size);
    Image img;
    img.width = img.height = side;
    img.rgba.resize(static_cast<std::size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * side + x) * 4];
            const bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            p[0] = 255;
            p[1] = magenta ? 0 : 255;
            p[2] = 255;
            p[3] = 255;
        }
    }
    return img;
}

// Nearest-pixel reduction of a picture too big for any texture of this GPU.
Image shrink_to(const Image& in, int max_side) {
    const float f = std::min(static_cast<float>(max_side) / in.width, static_cast<float>(max_side) / in.height);
    Image out;
    out.width = std::max(1, std::min(max_side, static_cast<int>(in.width * f)));
    out.height = std::max(1, std::min(max_side, static_cast<int>(in.height * f)));
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        const int sy = std::min(in.height - 1, static_cast<int>((y + 0.5f) * in.height / out.height));
        for (int x = 0; x < out.width; ++x) {
            const int sx = std::min(in.width - 1, static_cast<int>((x + 0.5f) * in.width / out.width));
            std::memcpy(&out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4],
                        &in.rgba[(static_cast<std::size_t>(sy) * in.width + sx) * 4], 4);
        }
    }
    return out;
}

bool all_opaque(const Image& img) {
    for (std::size_t i = 3; i < img.rgba.size(); i += 4)
        if (img.rgba[i] != 255) return false;
    return true;
}

// How many whole rows from the top and from the bottom, and whole columns from
// the left and from the right, are opaque: a frame's border hides what is
// under it. All four are the picture's height or width when it is all opaque.
struct OpaqueBands {
    int top = 0, bottom = 0, left = 0, right = 0;
};

OpaqueBands opaque_bands(const Image& img) {
    auto alpha = [&](int x, int y) { return img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4 + 3]; };
    auto row = [&](int y) {
        for (int x = 0; x < img.width; ++x)
            if (alpha(x, y) != 255) return false;
        return true;
    };
    auto column = [&](int x) {
        for (int y = 0; y < img.height; ++y)
            if (alpha(x, y) != 255) return false;
        return true;
    };
    OpaqueBands b;
    while (b.top < img.height && row(b.top)) ++b.top;
    if (b.top == img.height) return {img.height, img.height, img.width, img.width};
    while (row(img.height - 1 - b.bottom)) ++b.bottom;
    while (column(b.left)) ++b.left;
    while (column(img.width - 1 - b.right)) ++b.right;
    return b;
}

// The picture with its edge pixels repeated `gutter` times on every side.
Image with_gutter(const Image& in) {
    Image out;
    out.width = in.width + 2 * gutter;
    out.height = in.height + 2 * gutter;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        const int sy = std::clamp(y - gutter, 0, in.height - 1);
        const std::uint8_t* src = &in.rgba[static_cast<std::size_t>(sy) * in.width * 4];
        std::uint8_t* dst = &out.rgba[static_cast<std::size_t>(y) * out.width * 4];
        for (int x = 0; x < gutter; ++x) std::memcpy(dst + x * 4, src, 4);
        std::memcpy(dst + gutter * 4, src, static_cast<std::size_t>(in.width) * 4);
        for (int x = 0; x < gutter; ++x) std::memcpy(dst + (gutter + in.width + x) * 4, src + (in.width - 1) * 4, 4);
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- state

struct GLRenderer::State {
    // One atlas texture. A picture wider or taller than a page gets a page of its own.
    struct Page {
        GLuint texture = 0;
        int width = 0, height = 0;
        bool shared = true;  // packs many pictures
        bool nearest = false;  // the filter GL has for it now
        // Holds pictures that stay (kept or made by the engine); the others go
        // on pages of their own, which empty when their scene is left.
        bool resident = false;
        long long packed = 0;  // pixels ever packed on it, gutters included
        long long live = 0;    // of those, the pixels of pictures still placed
        stbrp_context packer{};
        std::vector<stbrp_node> nodes;
    };
    // Where one texture of the cache sits.
    struct Slot {
        std::string name;
        unsigned revision = 0;
        std::uint64_t serial = 0;
        int page = -1;
        int x = 0, y = 0, w = 0, h = 0;  // the picture inside its gutter, in page pixels
        float u0 = 0, v0 = 0, su = 1, sv = 1;
        bool opaque = false;  // every pixel's alpha is 255
        OpaqueBands bands;    // its opaque border
    };

    std::vector<std::unique_ptr<Page>> pages;
    // One emptied page of passing pictures, its texture kept for the next
    // case's: freeing and making a page for every case would leave the
    // allocator's heap, and the resident set, a little bigger each time.
    std::unique_ptr<Page> spare;
    std::unordered_map<const Texture*, Slot> slots;
    std::uint64_t releases_seen = 0;
    int max_texture = 0;  // GL_MAX_TEXTURE_SIZE, 0 until asked
    int page_cap = default_page_side;
    // The page this frame's last new picture went to: the frame's later new
    // pictures go there or further, never back into gaps of earlier pages,
    // so pictures drawn one after another share pages and batch.
    int placing_from = 0;

    GLuint program = 0;  // tinted: the texture times the vertex colour
    GLint u_frame = -1;
    GLuint plain_program = 0;  // the texture as it is
    GLint plain_u_frame = -1;
    GLuint current_program = 0;  // in use, when program_known
    GLuint buffer = 0;
    GLuint index_buffer = 0;
    bool shader_failed = false;

    // What GL is known to be set to; -1 / unknown after invalidation.
    GLuint bound_texture = 0;
    bool texture_known = false;
    int mode = unknown;
    bool program_known = false;

    std::vector<Vertex> vertices;  // this frame's vertices, u, v moved into their pages
    std::vector<std::uint16_t> indices;  // this frame's indexed meshes, each counted from its base vertex
    // How a run is blended: as its commands say, or not at all (opaque).
    enum Mode { alpha = 0, additive = 1, opaque = 2, unknown = -1 };
    struct Run {
        int page;
        Mode mode;
        std::uint32_t first, count;
        bool nearest;  // every quad of it maps texels one to one onto whole pixels
        float area;    // pixels covered, about
        bool tinted = true;    // some vertex is not white or not fully opaque
        bool indexed = false;  // `first`, `count` are of indices, counted from vertex `base`
        std::uint32_t base = 0;
    };
    std::vector<Run> runs;
    std::vector<const Slot*> command_slots;  // this frame's, by command
    // Whole pixels of the frame, x0 <= x < x1 and y0 <= y < y1 (rows from the bottom).
    struct PixelRect {
        int x0, y0, x1, y1;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    // What is left to draw of an opaque picture that later opaque ones partly
    // hide: `count` pieces from `first` of `pieces` (none at all when every
    // pixel of it is hidden), unless it is drawn whole.
    struct Cut {
        bool cut = false;
        std::uint32_t first = 0, count = 0;
    };
    std::vector<Cut> cuts;  // by command
    std::vector<PixelRect> pieces;
    std::vector<PixelRect> covers;  // scratch: what later commands paint over
    // Cuts the pictures drawn at their own size around what opaque pixels
    // drawn later hide of them; returns the vertices the pieces add.
    std::uint32_t cut_hidden(const DrawList& list, float sx, float sy, int frame_width, int frame_height);

    bool gl_state_known = false;

    int page_side() const {
        int side = page_cap;
        if (max_texture > 0) side = std::min(side, max_texture);
        return std::max(64, side);
    }

    // The biggest picture side a texture of this GPU holds with its gutter.
    int picture_limit() const { return std::max(1, (max_texture > 0 ? max_texture : default_page_side) - 2 * gutter); }
    const Slot* slot_for(const Texture* tex);
    bool place(int w, int h, bool resident, Slot& slot);
    // Forgets where a picture sat; its pixels become dead space on its page.
    void forget(const Slot& slot);
    // After the texture cache released pictures: forgets theirs, frees every
    // page left empty and empties a page of passing pictures that is mostly
    // dead space (what still lives there is placed again when next drawn).
    void sweep();
    void upload(const Slot& slot, const Image& img);
    // Uploads the pictures of one page again (-1: of every page) from their sources.
    void reupload(int page);
    // Makes a page's texture `height` tall, keeping what it holds.
    void grow(int page, int height);
    void bind(GLuint texture);
    void set_mode(Mode m);
    // Whether a quad (as the draw list lays them out: bottom-left,
    // bottom-right, top-right, bottom-left, top-right, top-left) shows a whole
    // picture one texel to one pixel, not turned or mirrored; if so, moves it
    // in `dst` by less than a pixel so that its edges lie on whole pixels, and
    // sets `area` to the pixels it covers. Pieces of a picture (mesh cells,
    // glyphs) are left where they are, so that they still meet.
    static bool snap_quad(Vertex* dst, const Vertex* src, const Slot& slot, float sx, float sy, float& area);
};

GLRenderer::GLRenderer() : state_(std::make_unique<State>()) {}

GLRenderer::~GLRenderer() {
    State& s = *state_;
    for (auto& p : s.pages)
        if (p->texture) glDeleteTextures(1, &p->texture);
    if (s.spare && s.spare->texture) glDeleteTextures(1, &s.spare->texture);
    if (s.buffer) glDeleteBuffers(1, &s.buffer);
    if (s.index_buffer) glDeleteBuffers(1, &s.index_buffer);
    if (s.program) glDeleteProgram(s.program);
    if (s.plain_program) glDeleteProgram(s.plain_program);
}

int GLRenderer::atlas_pages() const { return static_cast<int>(state_->pages.size()); }
int GLRenderer::page_size() const { return state_->page_side(); }

long long GLRenderer::atlas_texels() const {
    long long n = 0;
    for (const auto& p : state_->pages) n += static_cast<long long>(p->width) * p->height;
    if (const auto& p = state_->spare; p && p->texture) n += static_cast<long long>(p->width) * p->height;
    return n;
}

void GLRenderer::set_max_page_size(int side) {
    int p = 64;
    while (p * 2 <= side) p *= 2;
    state_->page_cap = p;
}

void GLRenderer::forget_gl_objects() {
    State& s = *state_;
    s.gl_state_known = false;
    for (auto& p : s.pages) p->texture = 0;
    if (s.spare) s.spare->texture = 0;
    s.buffer = 0;
    s.index_buffer = 0;
    s.program = 0;
    s.u_frame = -1;
    s.plain_program = 0;
    s.plain_u_frame = -1;
    s.texture_known = false;
    s.program_known = false;
    s.mode = State::unknown;
}

// ---------------------------------------------------------------- shader and buffer

namespace {

GLuint compile(GLenum kind, const char* source, bool tinted, std::string& error) {
    GLuint sh = glCreateShader(kind);
    const char* sources[2] = {tinted ? "#define TINTED\n" : "", source};
    glShaderSource(sh, 2, sources, nullptr);
    glCompileShader(sh);
    GLint ok = GL_FALSE;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetShaderInfoLog(sh, sizeof text, nullptr, text);
        error = format("the %s shader does not compile: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment", text);
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}

}  // namespace

namespace {

// The linked program of two shader sources, or 0 with `error` saying why.
GLuint link(const char* vertex_source, const char* fragment_source, bool tinted, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, tinted, error);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment_source, tinted, error) : 0;
    GLuint prog = 0;
    if (vs && fs) {
        prog = glCreateProgram();
        glAttachShader(prog, vs);
        glAttachShader(prog, fs);
        glBindAttribLocation(prog, a_position, "a_position");
        glBindAttribLocation(prog, a_texcoord, "a_texcoord");
        if (tinted) glBindAttribLocation(prog, a_color, "a_color");
        glLinkProgram(prog);
        GLint ok = GL_FALSE;
        glGetProgramiv(prog, GL_LINK_STATUS, &ok);
        if (ok) {
            glUseProgram(prog);
            glUniform1i(glGetUniformLocation(prog, "u_texture"), 0);
        } else {
            char text[1024] = {};
            glGetProgramInfoLog(prog, sizeof text, nullptr, text);
            error = format("the shader does not link: %s", text);
            glDeleteProgram(prog);
            prog = 0;
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return prog;
}

}  // namespace

void GLRenderer::reload_shaders() {
    State& s = *state_;
    s.program = s.plain_program = 0;  // the old ones died with their context
    s.program_known = false;
    s.shader_failed = false;
    error_.clear();
    const GLuint tinted = link(vertex_shader, fragment_shader, true, error_);
    const GLuint plain = tinted ? link(vertex_shader, fragment_shader, false, error_) : 0;
    if (tinted && plain) {
        s.program = tinted;
        s.u_frame = glGetUniformLocation(tinted, "u_frame");
        s.plain_program = plain;
        s.plain_u_frame = glGetUniformLocation(plain, "u_frame");
        s.current_program = plain;
        s.program_known = true;
    } else {
        if (tinted) glDeleteProgram(tinted);
        if (error_.empty()) error_ = "the shader cannot be made (no GL context?)";
        s.shader_failed = true;
        log("renderer: %s; nothing is drawn", error_.c_str());
    }
}

void GLRenderer::reinit_primitives() {
    State& s = *state_;
    s.buffer = 0;
    s.index_buffer = 0;
    glGenBuffers(1, &s.buffer);
    glGenBuffers(1, &s.index_buffer);
}

void GLRenderer::invalidate_state_cache() {
    State& s = *state_;
    s.texture_known = false;
    s.program_known = false;
    s.mode = State::unknown;
}

void GLRenderer::reset_gl_state() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    invalidate_state_cache();
    state_->gl_state_known = true;
}

void GLRenderer::reinit() {
    reinit_primitives();
    invalidate_state_cache();
    reload_shaders();
    reload_textures();
    reset_gl_state();
}

// ---------------------------------------------------------------- textures

namespace {

void make_page_texture(GLuint& name, int w, int h) {
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

// The pixels of a texture of the cache: engine-made ones carry them, pictures
// are decoded from the texture source; the stand-in when neither works.
Image pixels_for(const Texture& t, bool log_failure) {
    if (t.image && t.image->width > 0 && t.image->height > 0 &&
        t.image->rgba.size() == static_cast<std::size_t>(t.image->width) * t.image->height * 4)
        return *t.image;
    if (!t.image) {
        if (auto img = texture_source().pixels_of(t.name);
            img && img->width > 0 && img->height > 0 &&
            img->rgba.size() == static_cast<std::size_t>(img->width) * img->height * 4)
            return std::move(*img);
    }
    if (log_failure) log("picture \"%s\" does not decode; showing a stand-in", t.name.c_str());
    return stand_in();
}

}  // namespace

void GLRenderer::reload_textures() {
    State& s = *state_;
    s.texture_known = false;
    for (auto& p : s.pages) p->texture = 0;  // they died with the old context
    s.spare.reset();
    // Only what the cache still holds comes back.
    s.sweep();
    for (auto& p : s.pages) {
        make_page_texture(p->texture, p->width, p->height);
        p->nearest = false;
    }
    // Every picture goes back where it was, so the frame looks as before.
    s.reupload(-1);
}

void GLRenderer::State::reupload(int page) {
    std::unordered_map<std::string, const Texture*> by_name;
    for (const auto& t : texture_cache().all()) by_name.emplace(t->name, t.get());
    for (auto& [tex, slot] : slots) {
        if (page >= 0 && slot.page != page) continue;
        auto it = by_name.find(slot.name);
        if (it == by_name.end() || it->second != tex || tex->serial != slot.serial) continue;  // gone from the cache
        Image img = pixels_for(*tex, false);
        if (img.width > picture_limit() || img.height > picture_limit()) img = shrink_to(img, picture_limit());
        if (img.width != slot.w || img.height != slot.h) continue;
        upload(slot, img);
    }
}

void GLRenderer::State::grow(int index, int height) {
    Page& p = *pages[index];
    GLuint old = p.texture, grown = 0;
    make_page_texture(grown, p.width, height);
    texture_known = false;
    // Copy what the page holds on the GPU, through a framebuffer over the old texture.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, old, 0);
    const bool copied = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (copied) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, p.width, p.height);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &old);
    p.texture = grown;
    p.height = height;
    p.nearest = false;
    for (auto& [tex, slot] : slots) {
        (void)tex;
        if (slot.page != index) continue;
        slot.v0 = static_cast<float>(slot.y) / height;
        slot.sv = static_cast<float>(slot.h) / height;
    }
    if (!copied) reupload(index);  // decoded again: slower, the same pixels
}

void GLRenderer::State::bind(GLuint texture) {
    if (texture_known && bound_texture == texture) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    bound_texture = texture;
    texture_known = true;
}

void GLRenderer::State::set_mode(Mode m) {
    if (mode == m) return;
    if (m == opaque) {
        glDisable(GL_BLEND);
    } else {
        if (mode == opaque || mode == unknown) glEnable(GL_BLEND);
        // The destination's alpha is kept as coverage, so a frame read back is opaque where it is covered.
        if (m == additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    mode = m;
}

void GLRenderer::State::forget(const Slot& slot) {
    if (slot.page >= 0 && slot.page < static_cast<int>(pages.size()))
        pages[slot.page]->live -= static_cast<long long>(slot.w + 2 * gutter) * (slot.h + 2 * gutter);
}

void GLRenderer::State::sweep() {
    releases_seen = texture_cache().releases();
    std::unordered_map<const Texture*, std::uint64_t> alive;
    for (const auto& t : texture_cache().all()) alive.emplace(t.get(), t->serial);
    for (auto it = slots.begin(); it != slots.end();) {
        auto a = alive.find(it->first);
        if (a == alive.end() || a->second != it->second.serial) {
            forget(it->second);
            it = slots.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<int> moved_to(pages.size(), -1);
    std::vector<std::unique_ptr<Page>> kept;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        Page& p = *pages[i];
        const bool mostly_dead = !p.resident && p.shared && p.live * 2 < p.packed;
        if (p.live > 0 && !mostly_dead) {
            moved_to[i] = static_cast<int>(kept.size());
            kept.push_back(std::move(pages[i]));
            continue;
        }
        if (!p.resident && p.shared && !spare) {
            stbrp_init_target(&p.packer, p.width, p.width, p.nodes.data(), p.width);
            p.packed = p.live = 0;
            spare = std::move(pages[i]);
            continue;
        }
        if (p.texture) glDeleteTextures(1, &p.texture);
        texture_known = false;
    }
    for (auto it = slots.begin(); it != slots.end();) {
        const int to = moved_to[static_cast<std::size_t>(it->second.page)];
        if (to < 0) {
            it = slots.erase(it);
        } else {
            it->second.page = to;
            ++it;
        }
    }
    pages = std::move(kept);
}

bool GLRenderer::State::place(int w, int h, bool resident, Slot& slot) {
    const int pw = w + 2 * gutter, ph = h + 2 * gutter;
    const int side = page_side();
    int page = -1, x = 0, y = 0;
    if (pw <= side && ph <= side) {
        stbrp_rect r{};
        r.w = pw;
        r.h = ph;
        for (std::size_t i = static_cast<std::size_t>(placing_from); i < pages.size() && page < 0; ++i) {
            if (!pages[i]->shared || pages[i]->resident != resident) continue;
            if (stbrp_pack_rects(&pages[i]->packer, &r, 1) && r.was_packed) {
                page = static_cast<int>(i);
                x = r.x;
                y = r.y;
            }
        }
        if (page < 0) {
            // A page is packed as a square of `side` but its texture only as
            // tall as its pictures reach: the packer fills it from the top
            // row down, and the texture doubles in height as they go.
            std::unique_ptr<Page> p;
            if (!resident && spare && spare->width == side) {
                p = std::move(spare);  // its texture as it was, already as tall as a case needed
            } else {
                p = std::make_unique<Page>();
                p->width = side;
                p->resident = resident;
                p->nodes.resize(static_cast<std::size_t>(side));
                stbrp_init_target(&p->packer, side, side, p->nodes.data(), side);
            }
            if (!stbrp_pack_rects(&p->packer, &r, 1) || !r.was_packed) return false;
            x = r.x;
            y = r.y;
            const int needed = std::min(side, std::max(first_page_height, power_of_two_at_least(y + ph)));
            if (!p->texture) {
                p->height = std::max(p->height, needed);
                make_page_texture(p->texture, p->width, p->height);
                p->nearest = false;
            }
            texture_known = false;
            pages.push_back(std::move(p));
            page = static_cast<int>(pages.size()) - 1;
            if (needed > pages[page]->height) grow(page, needed);
        } else if (y + ph > pages[page]->height) {
            grow(page, std::min(side, power_of_two_at_least(y + ph)));
        }
        placing_from = page;
    } else {
        // A picture bigger than a page: a texture of its own size.
        auto p = std::make_unique<Page>();
        p->width = pw;
        p->height = ph;
        p->shared = false;
        p->resident = resident;
        make_page_texture(p->texture, pw, ph);
        texture_known = false;
        pages.push_back(std::move(p));
        page = static_cast<int>(pages.size()) - 1;
    }
    Page& pg = *pages[page];
    pg.packed += static_cast<long long>(pw) * ph;
    pg.live += static_cast<long long>(pw) * ph;
    slot.page = page;
    slot.x = x + gutter;
    slot.y = y + gutter;
    slot.w = w;
    slot.h = h;
    slot.u0 = static_cast<float>(slot.x) / pg.width;
    slot.v0 = static_cast<float>(slot.y) / pg.height;
    slot.su = static_cast<float>(w) / pg.width;
    slot.sv = static_cast<float>(h) / pg.height;
    return true;
}

void GLRenderer::State::upload(const Slot& slot, const Image& img) {
    const Image padded = with_gutter(img);
    bind(pages[slot.page]->texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x - gutter, slot.y - gutter, padded.width, padded.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, padded.rgba.data());
}

const GLRenderer::State::Slot* GLRenderer::State::slot_for(const Texture* tex) {
    auto it = slots.find(tex);
    if (it != slots.end() && it->second.serial != tex->serial) {
        // A texture made since at the address of one that went.
        forget(it->second);
        slots.erase(it);
        it = slots.end();
    }
    if (it != slots.end() && it->second.revision == tex->revision) return &it->second;

    const bool known = it != slots.end();
    Image img = pixels_for(*tex, !known);
    const int limit = picture_limit();
    if (img.width > limit || img.height > limit) {
        log("picture \"%s\" (%d x %d) is bigger than this GPU's textures; drawn at %d pixels at most", tex->name.c_str(),
            img.width, img.height, limit);
        img = shrink_to(img, limit);
    }
    if (known && it->second.w == img.width && it->second.h == img.height) {
        // Same size (a glyph atlas that gained glyphs): new pixels in place.
        it->second.revision = tex->revision;
        it->second.opaque = all_opaque(img);
        it->second.bands = opaque_bands(img);
        upload(it->second, img);
        return &it->second;
    }
    if (known) {
        forget(it->second);  // it grew: placed anew, its old place is dead space
        slots.erase(it);
    }
    Slot slot;
    slot.name = tex->name;
    slot.revision = tex->revision;
    slot.serial = tex->serial;
    slot.opaque = all_opaque(img);
    slot.bands = opaque_bands(img);
    if (!place(img.width, img.height, tex->kept || tex->made, slot)) return nullptr;
    upload(slot, img);
    return &(slots[tex] = std::move(slot));
}

bool GLRenderer::State::snap_quad(Vertex* dst, const Vertex* src, const Slot& slot, float sx, float sy,
                                  float& area) {
    constexpr float tolerance = 1.0f / 256.0f;  // of a pixel
    const Vertex &bl = src[0], &br = src[1], &tr = src[2], &tl = src[5];
    if (bl.u != 0.0f || br.u != 1.0f || tr.u != 1.0f || tl.u != 0.0f) return false;
    if (bl.v != 1.0f || br.v != 1.0f || tr.v != 0.0f || tl.v != 0.0f) return false;
    if (bl.y != br.y || tl.y != tr.y || bl.x != tl.x || br.x != tr.x) return false;
    if (!(src[3].x == bl.x && src[3].y == bl.y && src[4].x == tr.x && src[4].y == tr.y)) return false;
    const float pw = (br.x - bl.x) * sx, ph = (tl.y - bl.y) * sy;
    if (!(std::abs(pw - slot.w) <= tolerance) || !(std::abs(ph - slot.h) <= tolerance)) return false;
    const float px = bl.x * sx, py = bl.y * sy;
    const float dx = (std::round(px) - px) / sx, dy = (std::round(py) - py) / sy;
    for (int i = 0; i < 6; ++i) {
        dst[i].x += dx;
        dst[i].y += dy;
    }
    area = pw * ph;
    return true;
}

std::uint32_t GLRenderer::State::cut_hidden(const DrawList& list, float sx, float sy, int frame_width,
                                            int frame_height) {
    constexpr std::size_t most_pieces = 8;  // of one picture; more and it is drawn whole
    constexpr std::size_t reach = 128;      // later commands looked at for each picture
    const std::vector<DrawCommand>& commands = list.commands();
    const std::vector<Vertex>& in = list.vertices();
    cuts.assign(commands.size(), Cut{});
    pieces.clear();
    covers.clear();
    // What can be cut: a whole picture at its own size, one quad on whole
    // pixels. What hides: pixels a command surely paints over with full
    // opacity (blended with an alpha of one, or not blended): those of an
    // opaque picture at its own size, the opaque border of another, the
    // rectangle a mesh of an opaque picture names, to whole pixels inside.
    struct Cuttable {
        std::size_t command;
        PixelRect rect;
    };
    std::vector<Cuttable> cuttable;
    std::vector<std::size_t> hider;  // the command of each rectangle of `covers`
    auto clip = [&](PixelRect r) {
        return PixelRect{std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, frame_width), std::min(r.y1, frame_height)};
    };
    auto hide = [&](std::size_t c, PixelRect r) {
        r = clip(r);
        if (r.empty()) return;
        covers.push_back(r);
        hider.push_back(c);
    };
    for (std::size_t c = 0; c < commands.size(); ++c) {
        const DrawCommand& cmd = commands[c];
        const Slot* slot = command_slots[c];
        if (!slot) continue;
        const Vertex* src = in.data() + cmd.first_vertex;
        std::uint8_t alpha = 255;
        for (std::uint32_t i = 0; i < cmd.vertex_count; ++i) alpha &= src[i].a;
        const bool paints_over = cmd.blend == Blend::alpha && alpha == 255;
        if (cmd.index_count == 0 && cmd.vertex_count == 6) {
            Vertex q[6];
            std::copy(src, src + 6, q);
            float area = 0.0f;
            if (snap_quad(q, src, *slot, sx, sy, area)) {
                const PixelRect r{static_cast<int>(std::lround(q[0].x * sx)), static_cast<int>(std::lround(q[0].y * sy)),
                                  static_cast<int>(std::lround(q[2].x * sx)), static_cast<int>(std::lround(q[2].y * sy))};
                cuttable.push_back({c, r});
                if (!paints_over) continue;
                if (slot->opaque) {
                    hide(c, r);
                } else {
                    // A row or column beside a see-through one may be filtered with it: one less.
                    const OpaqueBands& b = slot->bands;
                    if (b.top > 1) hide(c, {r.x0, r.y1 - (b.top - 1), r.x1, r.y1});
                    if (b.bottom > 1) hide(c, {r.x0, r.y0, r.x1, r.y0 + (b.bottom - 1)});
                    if (b.left > 1) hide(c, {r.x0, r.y0, r.x0 + (b.left - 1), r.y1});
                    if (b.right > 1) hide(c, {r.x1 - (b.right - 1), r.y0, r.x1, r.y1});
                }
                continue;
            }
        }
        if (paints_over && slot->opaque && cmd.cover_x0 < cmd.cover_x1 && cmd.cover_y0 < cmd.cover_y1) {
            if (cmd.index_count > 0) {  // a mesh with an index past its vertices is not drawn
                const std::uint16_t* k = list.indices().data() + cmd.first_index;
                if (*std::max_element(k, k + cmd.index_count) >= cmd.vertex_count) continue;
            }
            auto inside = [](float v, bool up) {
                const float w = up ? std::ceil(v) : std::floor(v);
                return static_cast<int>(std::clamp(w, -1.0f, 65536.0f));
            };
            hide(c, {inside(cmd.cover_x0 * sx, true), inside(cmd.cover_y0 * sy, true),
                     inside(cmd.cover_x1 * sx, false), inside(cmd.cover_y1 * sy, false)});
        }
    }
    std::uint32_t added = 0;
    std::vector<PixelRect> left, next;
    std::size_t first_hider = 0;
    for (const Cuttable& k : cuttable) {
        left.assign(1, clip(k.rect));
        if (left[0].empty()) continue;
        bool hidden = false;
        while (first_hider < hider.size() && hider[first_hider] <= k.command) ++first_hider;
        for (std::size_t j = first_hider; j < covers.size() && hider[j] <= k.command + reach && !left.empty(); ++j) {
            const PixelRect& o = covers[j];
            next.clear();
            for (const PixelRect& p : left) {
                if (o.x0 >= p.x1 || o.x1 <= p.x0 || o.y0 >= p.y1 || o.y1 <= p.y0) {
                    next.push_back(p);
                    continue;
                }
                hidden = true;
                // What is left of p around o: below, above, then left and right of it.
                const int y0 = std::max(p.y0, o.y0), y1 = std::min(p.y1, o.y1);
                if (p.y0 < o.y0) next.push_back({p.x0, p.y0, p.x1, o.y0});
                if (o.y1 < p.y1) next.push_back({p.x0, o.y1, p.x1, p.y1});
                if (p.x0 < o.x0) next.push_back({p.x0, y0, o.x0, y1});
                if (o.x1 < p.x1) next.push_back({o.x1, y0, p.x1, y1});
            }
            left.swap(next);
            if (left.size() > most_pieces) break;
        }
        if (!hidden || left.size() > most_pieces) continue;
        cuts[k.command] = {true, static_cast<std::uint32_t>(pieces.size()), static_cast<std::uint32_t>(left.size())};
        pieces.insert(pieces.end(), left.begin(), left.end());
        added += static_cast<std::uint32_t>(left.size()) * 6;
    }
    return added;
}

void GLRenderer::render(const DrawList& list, float design_width, float design_height, int frame_width,
                        int frame_height) {
    State& s = *state_;
    draw_calls_ = 0;
    if (frame_width < 1 || frame_height < 1) return;

    // First frame, or the first after forget_gl_objects: make what is missing.
    if (s.max_texture == 0) {
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &s.max_texture);
        if (s.max_texture <= 0) s.max_texture = 2048;
    }
    if (!s.buffer) reinit_primitives();
    if (!s.program && !s.shader_failed) reload_shaders();
    if (std::any_of(s.pages.begin(), s.pages.end(), [](const auto& p) { return p->texture == 0; })) reload_textures();
    if (!s.gl_state_known) {
        reset_gl_state();
        s.gl_state_known = true;
    }

    // Stretch to fill: the design frame over the whole target, each axis on its own.
    glViewport(0, 0, frame_width, frame_height);
    glClearColor(clear_.r, clear_.g, clear_.b, clear_.a);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!s.program) return;

    // Pictures the texture cache let go free their place.
    if (texture_cache().releases() != s.releases_seen) s.sweep();

    // Vertices with u, v moved into their pages; consecutive commands on one
    // page with one blend become one run, one draw call. Opaque pictures at
    // the bottom of the frame (the backgrounds) are drawn without blending:
    // the same pixels, less work for the GPU.
    //
    // A picture shown at its own size (one texel to one pixel, not turned) is
    // moved by less than a pixel onto the pixel grid, which keeps it sharp; a
    // run made only of such pictures is then sampled nearest, the same pixels
    // as linear filtering at a fraction of a software rasteriser's cost.
    const float dw = design_width > 0 ? design_width : static_cast<float>(frame_width);
    const float dh = design_height > 0 ? design_height : static_cast<float>(frame_height);
    const float sx = frame_width / dw, sy = frame_height / dh;
    const float big = static_cast<float>(frame_width) * frame_height / 8.0f;
    const std::vector<Vertex>& in = list.vertices();
    s.runs.clear();
    // Every picture is placed before any u, v is worked out: placing one may grow its page.
    const std::vector<DrawCommand>& commands = list.commands();
    s.command_slots.resize(commands.size());
    s.placing_from = 0;
    for (std::size_t c = 0; c < commands.size(); ++c) {
        const DrawCommand& cmd = commands[c];
        const bool usable = cmd.texture && cmd.vertex_count > 0 &&
                            std::size_t{cmd.first_vertex} + cmd.vertex_count <= in.size() &&
                            (cmd.index_count == 0 ||
                             (cmd.vertex_count <= DrawList::max_indexed_vertices &&
                              std::size_t{cmd.first_index} + cmd.index_count <= list.indices().size()));
        s.command_slots[c] = usable ? s.slot_for(cmd.texture) : nullptr;
    }
    // Opaque pixels hide what they cover of the pictures before them: a
    // software rasteriser fills every pixel it is given, so a background under
    // a full-size opaque picture, or a sprite under a frame's opaque border,
    // is drawn only around what hides it.
    s.vertices.resize(in.size() + s.cut_hidden(list, sx, sy, frame_width, frame_height));
    std::uint32_t out = 0;
    s.indices.clear();
    bool bottom = true;
    for (std::size_t c = 0; c < commands.size(); ++c) {
        const DrawCommand& cmd = commands[c];
        const State::Slot* slot = s.command_slots[c];
        if (!slot) continue;
        const Vertex* src = in.data() + cmd.first_vertex;
        Vertex* dst = s.vertices.data() + out;
        std::uint8_t alpha = 255, white = 255;
        for (std::uint32_t i = 0; i < cmd.vertex_count; ++i) {
            dst[i] = src[i];
            dst[i].u = slot->u0 + src[i].u * slot->su;
            dst[i].v = slot->v0 + src[i].v * slot->sv;
            alpha &= src[i].a;
            white &= src[i].r & src[i].g & src[i].b;
        }
        const bool tinted = (alpha & white) != 255;
        bottom = bottom && cmd.blend == Blend::alpha && slot->opaque && alpha == 255;
        const State::Mode mode = bottom ? State::opaque : cmd.blend == Blend::additive ? State::additive : State::alpha;
        // Linear filtering is right for every run; a small picture joins its
        // neighbours' run rather than splitting it over the filter.
        auto add = [&](std::uint32_t first, std::uint32_t count, bool exact, float area) {
            State::Run* last = s.runs.empty() ? nullptr : &s.runs.back();
            if (last && !last->indexed && last->page == slot->page && last->mode == mode &&
                (exact == last->nearest || (exact ? area < big : last->area < big))) {
                last->count += count;
                last->nearest = last->nearest && exact;
                last->area += area;
                last->tinted = last->tinted || tinted;
            } else {
                s.runs.push_back({slot->page, mode, first, count, exact, area, tinted});
            }
        };
        if (cmd.index_count > 0) {
            // A mesh of shared corners: a draw of its own, its indices as they are.
            const std::uint16_t* k = list.indices().data() + cmd.first_index;
            const auto first = static_cast<std::uint32_t>(s.indices.size());
            std::uint16_t top = 0;
            for (std::uint32_t i = 0; i < cmd.index_count; ++i) top = std::max(top, k[i]);
            if (top < cmd.vertex_count) {
                s.indices.insert(s.indices.end(), k, k + cmd.index_count - cmd.index_count % 3);
                State::Run run{slot->page, mode,  first, static_cast<std::uint32_t>(s.indices.size()) - first,
                               false,      0.0f, tinted};
                run.indexed = true;
                run.base = out;
                s.runs.push_back(run);
            }
        } else if (const State::Cut cut = s.cuts[c]; cut.cut) {
            // A picture at its own size, what is not hidden of it: whole
            // pixels, each with the very texel it had.
            float area = 0.0f;
            State::snap_quad(dst, src, *slot, sx, sy, area);
            const Vertex bl = dst[0], tr = dst[2];
            const float x0 = std::round(bl.x * sx), y0 = std::round(bl.y * sy);
            const float x1 = std::round(tr.x * sx), y1 = std::round(tr.y * sy);
            auto at = [&](int x, int y) {
                Vertex v = bl;
                v.x = static_cast<float>(x) / sx;
                v.y = static_cast<float>(y) / sy;
                v.u = bl.u + (static_cast<float>(x) - x0) / (x1 - x0) * (tr.u - bl.u);
                v.v = bl.v + (static_cast<float>(y) - y0) / (y1 - y0) * (tr.v - bl.v);
                return v;
            };
            for (std::uint32_t i = 0; i < cut.count; ++i) {
                const State::PixelRect& p = s.pieces[cut.first + i];
                Vertex* v = dst + 6 * i;
                v[0] = at(p.x0, p.y0);
                v[1] = at(p.x1, p.y0);
                v[2] = at(p.x1, p.y1);
                v[3] = v[0];
                v[4] = v[2];
                v[5] = at(p.x0, p.y1);
                add(out + 6 * i, 6, true, static_cast<float>((p.x1 - p.x0) * (p.y1 - p.y0)));
            }
            out += 6 * cut.count;
            continue;
        } else if (cmd.vertex_count % 6 == 0) {
            for (std::uint32_t q = 0; q < cmd.vertex_count; q += 6) {
                float area = 0.0f;
                const bool exact = State::snap_quad(dst + q, src + q, *slot, sx, sy, area);
                add(out + q, 6, exact, area);
            }
        } else {
            add(out, cmd.vertex_count, false, 0.0f);
        }
        out += cmd.vertex_count;
    }
    if (out == 0) return;

    for (GLuint prog : {s.program, s.plain_program}) {
        glUseProgram(prog);
        glUniform4f(prog == s.program ? s.u_frame : s.plain_u_frame, 2.0f / dw, 2.0f / dh, -1.0f, -1.0f);
    }
    s.current_program = s.plain_program;
    s.program_known = true;

    glBindBuffer(GL_ARRAY_BUFFER, s.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(out * sizeof(Vertex)), s.vertices.data(), GL_STREAM_DRAW);
    if (!s.indices.empty()) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.index_buffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.indices.size() * sizeof(std::uint16_t)),
                     s.indices.data(), GL_STREAM_DRAW);
    }
    glEnableVertexAttribArray(a_position);
    glEnableVertexAttribArray(a_texcoord);
    glEnableVertexAttribArray(a_color);
    // GL ES 2 has no base vertex for indexed draws: the attributes start at the mesh's first vertex.
    auto point_attributes = [](std::uint32_t base) {
        const std::size_t at = std::size_t{base} * sizeof(Vertex);
        glVertexAttribPointer(a_position, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(at + offsetof(Vertex, x)));
        glVertexAttribPointer(a_texcoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(at + offsetof(Vertex, u)));
        glVertexAttribPointer(a_color, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(at + offsetof(Vertex, r)));
    };
    point_attributes(0);
    std::uint32_t attributes_base = 0;

    for (const State::Run& r : s.runs) {
        State::Page& page = *s.pages[r.page];
        s.bind(page.texture);
        if (page.nearest != r.nearest) {
            const GLint filter = r.nearest ? GL_NEAREST : GL_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            page.nearest = r.nearest;
        }
        s.set_mode(r.mode);
        const GLuint prog = r.tinted ? s.program : s.plain_program;
        if (prog != s.current_program) {
            glUseProgram(prog);
            s.current_program = prog;
        }
        const std::uint32_t base = r.indexed ? r.base : 0;
        if (base != attributes_base) {
            point_attributes(base);
            attributes_base = base;
        }
        if (r.indexed)
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(std::size_t{r.first} * sizeof(std::uint16_t)));
        else
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
        ++draw_calls_;
    }

}

}  // namespace engine
