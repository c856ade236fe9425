/*
 * Draws a DrawList with OpenGL ES 2 from a few atlas page textures. draw() remakes missing GL
 * objects, clears, finds each command's picture a slot on a page, then has the occlusion pass and
 * the batch turn the commands into runs, which draw_runs() issues; time left over goes to pictures
 * of a coming scene. State remembers the bound texture, program and blend mode to skip repeated
 * calls, so code that changes these directly must update or invalidate that memory. After a lost
 * context, forget_gl_objects() zeroes the names and the next draw() rebuilds from them.
 */
#include "engine/gl/renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/decoded_pictures.h"
#include "engine/gl/renderer_state.h"
#include "engine/gl/shaders.h"
#include "engine/log.h"
#include "engine/render/atlas.h"
#include "engine/render/batch.h"
#include "engine/render/occlusion.h"
#include "engine/render/picture.h"
#include "engine/services.h"
#include "engine/texture_cache.h"

// The GL device: shaders, buffers, page textures and the GL state, and the
// frame's draw calls. Where the pictures sit (the atlas), what later opaque
// pixels hide (the occlusion pass) and how the draw list becomes runs (the
// frame batch) are worked out on the CPU in engine/render/; every GL call of
// the renderer is in this file.

namespace engine {
namespace {

using render::atlas_gutter;
using render::AtlasPage;
using render::AtlasSlot;
using render::Run;
using render::RunMode;

// Fixed locations, bound before linking, give the tinted and the plain program the same vertex
// layout, so draw_runs() can switch programs without setting the attributes again.
enum Attribute : GLuint { a_position = 0, a_texcoord = 1, a_color = 2 };

// Pictures a coming scene will draw are uploaded after a frame's draw calls,
// up to this many bytes a frame (about a millisecond on a software renderer),
// and one a frame where each must be decoded on the render thread.
constexpr std::size_t coming_bytes_per_frame = std::size_t{4} << 20;

// The define is passed as a string of its own ahead of the source, so one source yields both the
// tinted and the plain variant. On failure the shader is deleted, `error` holds the driver's text
// and 0 is returned.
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

// The linked program of two shader sources, or 0 with `error` saying why.
GLuint link(const char* vertex_source, const char* fragment_source, bool tinted, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, tinted, error);
    // Not compiled when the vertex shader failed, so `error` keeps the first reason.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment_source, tinted, error) : 0;
    GLuint prog = 0;
    if (vs && fs) {
        prog = glCreateProgram();
        glAttachShader(prog, vs);
        glAttachShader(prog, fs);
        // A binding takes effect at the next link, so these must come before glLinkProgram.
        glBindAttribLocation(prog, a_position, "a_position");
        glBindAttribLocation(prog, a_texcoord, "a_texcoord");
        if (tinted) glBindAttribLocation(prog, a_color, "a_color");
        glLinkProgram(prog);
        GLint ok = GL_FALSE;
        glGetProgramiv(prog, GL_LINK_STATUS, &ok);
        if (ok) {
            // A uniform is set on the program in use. Unit 0 is the one reset_gl_state() makes
            // active, and the value stays with the program, so it is set just once. The new
            // program is left in use.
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
    // A shader attached to a program lives until that program goes, so its own name can be given
    // up here whether or not the link worked.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return prog;
}

// Leaves the new texture bound without telling bind(), so callers must have texture_known false
// afterwards. Clamping and filters without mipmaps let ES 2 sample pages whose sides are not
// powers of two. The texels are undefined until pictures are uploaded.
void make_page_texture(GLuint& name, int w, int h) {
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

}  // namespace

// ---------------------------------------------------------------- state

GLRenderer::GLRenderer() : state_(std::make_unique<State>()) {}

// The context that made the objects must be current. Names at 0, as forget_gl_objects() leaves
// them, are passed over, so nothing is deleted in a context that did not make it.
GLRenderer::~GLRenderer() {
    State& s = *state_;
    for (auto& p : s.atlas.pages())
        if (p->texture) glDeleteTextures(1, &p->texture);
    if (AtlasPage* spare = s.atlas.spare(); spare && spare->texture) glDeleteTextures(1, &spare->texture);
    if (s.buffer) glDeleteBuffers(1, &s.buffer);
    if (s.index_buffer) glDeleteBuffers(1, &s.index_buffer);
    if (s.program) glDeleteProgram(s.program);
    if (s.plain_program) glDeleteProgram(s.plain_program);
}

int GLRenderer::atlas_pages() const { return static_cast<int>(state_->atlas.pages().size()); }
int GLRenderer::page_size() const { return state_->atlas.page_side(); }
long long GLRenderer::atlas_texels() const { return state_->atlas.texels(); }
void GLRenderer::set_max_page_size(int side) { state_->atlas.set_page_cap(side); }

// The four switches live in two places: the batch takes two, the occlusion pass the others. Its
// options are read first and written back so that those not named here keep their values.
void GLRenderer::set_savings(const Savings& savings) {
    state_->batch.set_savings({savings.opaque_unblended, savings.plain_shader});
    render::OcclusionPass::Options o = state_->occlusion.options();
    o.enabled = savings.hidden_cut;
    o.inner_rectangles = savings.inner_covers;
    state_->occlusion.set_options(o);
}

GLRenderer::Savings GLRenderer::savings() const {
    const auto& b = state_->batch.savings();
    const auto& o = state_->occlusion.options();
    return {b.opaque_unblended, o.enabled, b.plain_shader, o.inner_rectangles};
}

// For a context that is gone: names are zeroed, not deleted, since in a new context the same
// numbers may belong to other objects. Pages and slots stay, so the next draw() can put each
// picture back in its old place.
void GLRenderer::forget_gl_objects() {
    State& s = *state_;
    s.gl_state_known = false;
    for (auto& p : s.atlas.pages()) p->texture = 0;
    if (AtlasPage* spare = s.atlas.spare()) spare->texture = 0;
    s.buffer = 0;
    s.index_buffer = 0;
    s.program = 0;
    s.u_frame = -1;
    s.plain_program = 0;
    s.plain_u_frame = -1;
    s.texture_known = false;
    s.program_known = false;
    s.mode = State::mode_unknown;
}

// ---------------------------------------------------------------- shader and buffer

void GLRenderer::reload_shaders() {
    State& s = *state_;
    s.program = s.plain_program = 0;  // the old ones died with their context
    s.program_known = false;
    s.shader_failed = false;
    error_.clear();
    // Both programs or neither: draw() looks at `program` alone before it uses the two, so a
    // tinted one without its plain partner is deleted below.
    const GLuint tinted = link(gl_shaders::vertex_shader, gl_shaders::fragment_shader, true, error_);
    const GLuint plain = tinted ? link(gl_shaders::vertex_shader, gl_shaders::fragment_shader, false, error_) : 0;
    if (tinted && plain) {
        s.program = tinted;
        s.u_frame = glGetUniformLocation(tinted, "u_frame");
        s.plain_program = plain;
        s.plain_u_frame = glGetUniformLocation(plain, "u_frame");
        // link() leaves the program it made in use, and the plain one was made last.
        s.current_program = plain;
        s.program_known = true;
    } else {
        if (tinted) glDeleteProgram(tinted);
        if (error_.empty()) error_ = "the shader cannot be made (no GL context?)";
        // Keeps draw() from compiling again on each frame; it still clears, so the frame shows its
        // background.
        s.shader_failed = true;
        log("renderer: %s; nothing is drawn", error_.c_str());
    }
}

// Makes the names alone; draw_runs() gives the buffers their contents anew for each frame it
// draws.
void GLRenderer::reinit_primitives() {
    State& s = *state_;
    s.buffer = 0;
    s.index_buffer = 0;
    glGenBuffers(1, &s.buffer);
    glGenBuffers(1, &s.index_buffer);
}

// Makes the next bind() and set_mode() call GL whatever they remember. Needed after other code has
// bound a texture or changed the blending on this context.
void GLRenderer::invalidate_state_cache() {
    State& s = *state_;
    s.texture_known = false;
    s.program_known = false;
    s.mode = State::mode_unknown;
}

// Sets what the draw path relies on but does not set per frame. If other code changes one of
// these, invalidate_state_cache() alone does not bring it back. Blending is switched on here, but
// its function waits for the first set_mode(), as the mode is unknown.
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

// Remakes everything at once for a new context; draw() does the same piece by piece when it finds
// names at 0.
void GLRenderer::reinit() {
    reinit_primitives();
    invalidate_state_cache();
    reload_shaders();
    reload_textures();
    reset_gl_state();
}

// ---------------------------------------------------------------- textures

void GLRenderer::reload_textures() {
    State& s = *state_;
    s.texture_known = false;
    // Zeroed before sweep(), which deletes the textures of pages it empties: a stale name must not
    // reach glDeleteTextures in the new context.
    for (auto& p : s.atlas.pages()) p->texture = 0;  // they died with the old context
    s.atlas.drop_spare();
    // Only what the cache still holds comes back.
    s.sweep();
    for (auto& p : s.atlas.pages()) {
        make_page_texture(p->texture, p->width, p->height);
        p->texture_height = p->height;
        p->nearest = false;
    }
    // Every picture goes back where it was, so the frame looks as before.
    s.reupload(-1);
}

// Decodes pictures again and writes them into the slots they already have, on one page or, with
// -1, on all of them. No slot moves, so texture coordinates stay valid.
void GLRenderer::State::reupload(int page) {
    std::unordered_map<std::string, const Texture*> by_name;
    for (const auto& t : texture_cache().all()) by_name.emplace(t->name, t.get());
    for (auto& [tex, slot] : atlas.slots()) {
        if (page >= 0 && slot.page != page) continue;
        auto it = by_name.find(slot.name);
        // `tex` may point to a texture that is gone. It is followed only after it has been found
        // equal to a live one, so the order of these tests matters.
        if (it == by_name.end() || it->second != tex || tex->serial != slot.serial) continue;  // gone from the cache
        const auto picture = picture_of(*tex, false);
        const Image* img = &picture->image;
        Image shrunk;
        // The same shrinking as in slot_for(), so the size compared below is the one the slot was
        // placed with.
        if (img->width > atlas.picture_limit() || img->height > atlas.picture_limit()) {
            shrunk = render::shrink_to(*img, atlas.picture_limit());
            img = &shrunk;
        }
        // Pixels of another size do not fit the slot's rectangle and could overwrite its
        // neighbours.
        if (img->width != slot.w || img->height != slot.h) continue;
        upload(slot, *img);
    }
}

// Brings the GL texture in line with the page's height, which placing a picture may have raised.
// Must run between atlas.place() and upload(), or the pixels would have no texture, or too short a
// one, to go to.
void GLRenderer::State::fit_texture(int page) {
    AtlasPage& p = *atlas.pages()[page];
    if (!p.texture) {
        make_page_texture(p.texture, p.width, p.height);
        p.texture_height = p.height;
        p.nearest = false;
        texture_known = false;
    } else if (p.texture_height < p.height) {
        grow(page);
    }
}

// A texture cannot be made taller with its contents kept, so a new one is made and the old rows
// are copied to the same place. A page going from 512 to 1024 rows keeps rows 0 to 511; the rest
// are undefined until uploads fill them.
void GLRenderer::State::grow(int index) {
    AtlasPage& p = *atlas.pages()[index];
    GLuint old = p.texture, grown = 0;
    make_page_texture(grown, p.width, p.height);
    texture_known = false;
    // Copy what the page holds on the GPU, through a framebuffer over the old texture.
    GLint previous = 0;
    // The frame may be going to a framebuffer other than 0, so the one bound now is put back after
    // the copy.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, old, 0);
    const bool copied = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Reads from the framebuffer, which is the old texture, and writes to the bound texture, which
    // make_page_texture() left as the new one.
    if (copied) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, p.width, p.texture_height);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &old);
    // The page must name the new texture before reupload() runs, because upload() binds whatever
    // the page names.
    p.texture = grown;
    p.texture_height = p.height;
    p.nearest = false;
    if (!copied) reupload(index);  // decoded again: slower, the same pixels
}

void GLRenderer::State::bind(GLuint texture) {
    if (texture_known && bound_texture == texture) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    bound_texture = texture;
    texture_known = true;
}

// Blending is switched on just when coming from opaque or an unknown mode; between alpha and
// additive the function alone changes. In alpha mode 0.5 drawn over a stored alpha of 0.5 leaves
// 0.5 + 0.5 * 0.5 = 0.75, while additive leaves the stored alpha as it was.
void GLRenderer::State::set_mode(RunMode m) {
    const int want = static_cast<int>(m);
    if (mode == want) return;
    if (m == RunMode::opaque) {
        glDisable(GL_BLEND);
    } else {
        if (mode == static_cast<int>(RunMode::opaque) || mode == State::mode_unknown) glEnable(GL_BLEND);
        // The destination's alpha is kept as coverage, so a frame read back is opaque where it is covered.
        if (m == RunMode::additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    mode = want;
}

// Matches slots to live textures by address and serial together, since a new texture can be made
// at the address of one that went. The atlas hands back the GL names that are no longer needed.
void GLRenderer::State::sweep() {
    releases_seen = texture_cache().releases();
    std::unordered_map<const Texture*, std::uint64_t> alive;
    for (const auto& t : texture_cache().all()) alive.emplace(t.get(), t->serial);
    for (unsigned texture : atlas.sweep(alive)) {
        if (texture) glDeleteTextures(1, &texture);
        // GL may give a deleted name to the next texture; bind() would then take that one for
        // already bound.
        texture_known = false;
    }
}

// The slot's x, y are the corner of the picture itself, so the padded copy starts one gutter
// before it on both axes. The gutter keeps linear filtering at the picture's edge from mixing in a
// neighbour.
void GLRenderer::State::upload(const AtlasSlot& slot, const Image& img) {
    const Image padded = render::with_gutter(img, atlas_gutter);
    bind(atlas.pages()[slot.page]->texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x - atlas_gutter, slot.y - atlas_gutter, padded.width, padded.height,
                    GL_RGBA, GL_UNSIGNED_BYTE, padded.rgba.data());
}

// Gives the picture's slot with its current pixels in place, or null when the atlas has no room.
// An unchanged picture returns early without decoding. New pixels of the same size are written in
// place; otherwise the picture is placed anew, which may make a page taller and so change the
// texture coordinates of everything on it.
const AtlasSlot* GLRenderer::State::slot_for(const Texture* tex) {
    auto& slots = atlas.slots();
    auto it = slots.find(tex);
    if (it != slots.end() && it->second.serial != tex->serial) {
        // A texture made since at the address of one that went.
        atlas.forget(it->second);
        slots.erase(it);
        it = slots.end();
    }
    if (it != slots.end() && it->second.revision == tex->revision) return &it->second;

    const bool known = it != slots.end();
    const auto picture = picture_of(*tex, !known);
    const Image* pixels = &picture->image;
    // The cover must describe the pixels that are uploaded, so it is worked out again below if the
    // picture is shrunk.
    render::PictureCover cover = picture->cover;
    Image shrunk;
    const int limit = atlas.picture_limit();
    if (pixels->width > limit || pixels->height > limit) {
        log("picture \"%s\" (%d x %d) is bigger than this GPU's textures; drawn at %d pixels at most",
            tex->name.c_str(), pixels->width, pixels->height, limit);
        shrunk = render::shrink_to(*pixels, limit);
        cover = render::cover_of(shrunk);
        pixels = &shrunk;
    }
    const Image& img = *pixels;
    if (known && it->second.w == img.width && it->second.h == img.height) {
        // Same size (a glyph atlas that gained glyphs): new pixels in place.
        it->second.revision = tex->revision;
        it->second.cover = cover;
        upload(it->second, img);
        return &it->second;
    }
    if (known) {
        // forget() reads the slot, so it comes before the erase.
        atlas.forget(it->second);  // it grew: placed anew, its old place is dead space
        slots.erase(it);
    }
    AtlasSlot slot;
    slot.name = tex->name;
    slot.revision = tex->revision;
    slot.serial = tex->serial;
    slot.cover = cover;
    // place() settles the position on the CPU, fit_texture() makes the texture large enough, and
    // upload() writes to it. When there is no room nothing is recorded, so the next call for this
    // picture tries again.
    if (!atlas.place(img.width, img.height, tex->kept || tex->made, slot)) return nullptr;
    fit_texture(slot.page);
    upload(slot, img);
    return &(slots[tex] = std::move(slot));
}

// ---------------------------------------------------------------- the frame

void GLRenderer::render(const DrawList& list, float design_width, float design_height, int frame_width,
                        int frame_height) {
    draw(list, design_width, design_height, frame_width, frame_height, {0, 0, frame_width, frame_height});
}

void GLRenderer::render_in(const DrawList& list, float design_width, float design_height, int frame_width,
                           int frame_height, PixelRect picture) {
    draw(list, design_width, design_height, frame_width, frame_height, picture);
}

void GLRenderer::clear(int frame_width, int frame_height, PixelRect picture) {
    // glClear ignores the viewport, so a picture smaller than the frame needs the scissor; one
    // that fills it does not.
    if (picture == PixelRect{0, 0, frame_width, frame_height}) {
        glClearColor(clear_.r, clear_.g, clear_.b, clear_.a);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // Each pixel once: the bars in their colour, then the picture in the frame's.
    // GL's rows count from the bottom.
    const int gl_y = frame_height - picture.y - picture.height;
    // In an 800 x 600 frame, a 600 x 450 picture at (100, 50) has gl_y = 600 - 50 - 450 = 100. The
    // side bars are 100 x 600, the lower one is 600 x 100 and the upper one, from y = 550, is 600
    // x 50.
    const PixelRect bars[] = {
        {0, 0, picture.x, frame_height},                                                        // left
        {picture.x + picture.width, 0, frame_width - picture.x - picture.width, frame_height},  // right
        {picture.x, 0, picture.width, gl_y},                                                    // below
        {picture.x, gl_y + picture.height, picture.width, picture.y},                           // above
    };
    glEnable(GL_SCISSOR_TEST);
    glClearColor(bars_.r, bars_.g, bars_.b, bars_.a);
    for (const PixelRect& b : bars) {
        // A picture that reaches or passes the frame's edge makes bars of no or negative size, and
        // glScissor rejects negative ones.
        if (b.width < 1 || b.height < 1) continue;
        glScissor(b.x, b.y, b.width, b.height);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (picture.width > 0 && picture.height > 0) {
        glScissor(picture.x, gl_y, picture.width, picture.height);
        glClearColor(clear_.r, clear_.g, clear_.b, clear_.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Left on, the last scissor rectangle would cut the draw calls and the next whole-frame clear.
    glDisable(GL_SCISSOR_TEST);
}

// The order matters: GL objects first, then the clear, then placing the pictures, then occlusion
// and batch, which read the slots, and the draw calls last.
void GLRenderer::draw(const DrawList& list, float design_width, float design_height, int target_width,
                      int target_height, PixelRect picture) {
    State& s = *state_;
    draw_calls_ = 0;
    if (target_width < 1 || target_height < 1) return;

    // First frame, or the first after forget_gl_objects: make what is missing.
    if (s.atlas.max_texture() == 0) {
        GLint max_texture = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture);
        // Asked for once, when the atlas has no limit yet; 2048 stands in if GL gives no answer.
        s.atlas.set_max_texture(max_texture > 0 ? max_texture : 2048);
    }
    if (!s.buffer) reinit_primitives();
    if (!s.program && !s.shader_failed) reload_shaders();
    // slot_for() gives a new page its texture at once, so a 0 here means the names were forgotten.
    if (std::any_of(s.atlas.pages().begin(), s.atlas.pages().end(), [](const auto& p) { return p->texture == 0; }))
        reload_textures();
    if (!s.gl_state_known) {
        reset_gl_state();
        s.gl_state_known = true;
    }

    clear(target_width, target_height, picture);
    // The clear has been made by now, so a failed shader or an empty picture still leaves a
    // defined frame.
    if (!s.program || picture.width < 1 || picture.height < 1) return;
    // The design frame over the picture, each axis on its own: from here on
    // the picture is the frame drawn into.
    const int frame_width = picture.width, frame_height = picture.height;
    glViewport(picture.x, target_height - picture.y - picture.height, frame_width, frame_height);

    // Pictures the texture cache let go free their place.
    if (texture_cache().releases() != s.releases_seen) s.sweep();

    // Without a design size, one design unit is one pixel. With a design width of 480 on a picture
    // 960 wide, sx is 2.
    const float dw = design_width > 0 ? design_width : static_cast<float>(frame_width);
    const float dh = design_height > 0 ? design_height : static_cast<float>(frame_height);
    const float sx = frame_width / dw, sy = frame_height / dh;
    const std::vector<Vertex>& in = list.vertices();
    // Every picture is placed before any u, v is worked out: placing one may grow its page.
    const std::vector<DrawCommand>& commands = list.commands();
    s.command_slots.resize(commands.size());
    s.command_covers.resize(commands.size());
    s.atlas.begin_frame();
    for (std::size_t c = 0; c < commands.size(); ++c) {
        const DrawCommand& cmd = commands[c];
        // A command without a texture or vertices, or one reaching past the list's vertices or
        // indices, gets no slot, so its range is not trusted further.
        const bool usable =
            cmd.texture && cmd.vertex_count > 0 && std::size_t{cmd.first_vertex} + cmd.vertex_count <= in.size() &&
            (cmd.index_count == 0 || (cmd.vertex_count <= DrawList::max_indexed_vertices &&
                                      std::size_t{cmd.first_index} + cmd.index_count <= list.indices().size()));
        s.command_slots[c] = usable ? s.slot_for(cmd.texture) : nullptr;
    }
    // These point into the atlas's slots, as command_slots does, so no slot may be erased until
    // the batch is built.
    for (std::size_t c = 0; c < commands.size(); ++c)
        s.command_covers[c] = s.command_slots[c] ? &s.command_slots[c]->cover : nullptr;
    const std::uint32_t extra = s.occlusion.run(list, s.command_covers, sx, sy, frame_width, frame_height);
    s.batch.build(list, s.command_slots, s.occlusion, extra, sx, sy, static_cast<float>(frame_width) * frame_height);
    if (s.batch.vertex_count() > 0) {
        // Uniforms belong to a program, so both need the frame's values. They are a scale and an
        // offset to clip space: at a design width of 480, x = 0 goes to -1, 120 to -0.5 and 480 to
        // 1.
        for (GLuint prog : {s.program, s.plain_program}) {
            glUseProgram(prog);
            glUniform4f(prog == s.program ? s.u_frame : s.plain_u_frame, 2.0f / dw, 2.0f / dh, -1.0f, -1.0f);
        }
        // The loop above ends with the plain program in use.
        s.current_program = s.plain_program;
        s.program_known = true;
        s.draw_runs(draw_calls_);
    }
    // Comes after the draw calls: placing a coming picture may make a page taller, and the texture
    // coordinates batched for this frame were worked out from the old height.
    s.upload_coming();
}

int GLRenderer::pictures_coming() const { return state_->coming_left; }

// Asks what slot_for() tests for an unchanged picture, but places and uploads nothing. The serial
// tells apart two textures that had the same address.
bool GLRenderer::State::in_place(const Texture* tex) const {
    const auto& slots = atlas.slots();
    auto it = slots.find(tex);
    return it != slots.end() && it->second.serial == tex->serial && it->second.revision == tex->revision;
}

// Uploads expected pictures a few at a time over several frames and counts those still waiting.
// Pictures already in place cost a lookup, so the list can be walked again each frame.
void GLRenderer::State::upload_coming() {
    const TextureCache& cache = texture_cache();
    DecodedPictures& store = decoded_pictures();
    if (cache.expectation() != expectation_seen) {
        // A new expectation: the worker decodes what is not in place yet, in order.
        expectation_seen = cache.expectation();
        // A picture that found no room gets another chance with each new expectation.
        coming_failed.clear();
        std::vector<std::string> names;
        for (const Texture* t : cache.expected())
            if (!in_place(t)) names.push_back(t->name);
        if (!names.empty()) store.prefetch(names);
    }
    coming_left = 0;
    if (cache.expected().empty()) return;
    store.admit();
    const bool ahead = store.decodes_ahead();
    std::size_t bytes = 0;
    int uploaded = 0;
    for (const Texture* t : cache.expected()) {
        if (in_place(t) || coming_failed.count(t)) continue;
        // Tested before an upload, so the last one may pass the limit. A 1024 x 1024 picture is
        // exactly 4 MiB: the first goes up, the second waits for the next frame.
        const bool full = ahead ? bytes >= coming_bytes_per_frame : uploaded > 0;
        if (full || (ahead && store.coming(t->name))) {
            // The loop goes on after the limit to count the rest, and a ready picture may go ahead
            // of one still being decoded.
            ++coming_left;
            continue;
        }
        if (!slot_for(t)) {
            // Not tried again each frame, nor counted as waiting, until the expectation changes.
            coming_failed.insert(t);  // it is drawn, or not, like any picture in its frame
            continue;
        }
        bytes += static_cast<std::size_t>(t->size.width) * static_cast<std::size_t>(t->size.height) * 4;
        ++uploaded;
    }
}

// Uploads the frame's vertices and indices once, then issues one draw call per run, changing GL
// state just where a run differs from the one before.
void GLRenderer::State::draw_runs(int& draw_calls) {
    const std::vector<std::uint16_t>& indices = batch.indices();
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertex_count() * sizeof(Vertex)),
                 batch.vertices().data(), GL_STREAM_DRAW);
    if (!indices.empty()) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                     indices.data(), GL_STREAM_DRAW);
    }
    glEnableVertexAttribArray(a_position);
    glEnableVertexAttribArray(a_texcoord);
    glEnableVertexAttribArray(a_color);
    // GL ES 2 has no base vertex for indexed draws: the attributes start at the mesh's first vertex.
    auto point_attributes = [](std::uint32_t base) {
        // With a buffer bound these pointers are byte offsets into it. A Vertex is 20 bytes, so
        // base 100 puts positions at 2000, texture coordinates at 2008 and colours at 2016.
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

    for (const Run& r : batch.runs()) {
        AtlasPage& page = *atlas.pages()[r.page];
        bind(page.texture);
        // The filter belongs to the texture, not the draw call, so the page remembers it across
        // frames. It acts on the bound texture, hence after bind().
        if (page.nearest != r.nearest) {
            const GLint filter = r.nearest ? GL_NEAREST : GL_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            page.nearest = r.nearest;
        }
        set_mode(r.mode);
        const GLuint prog = r.tinted ? program : plain_program;
        if (prog != current_program) {
            glUseProgram(prog);
            current_program = prog;
        }
        // A run without indices counts its vertices from the buffer's start, so after a mesh the
        // attributes must go back to 0.
        const std::uint32_t base = r.indexed ? r.base : 0;
        if (base != attributes_base) {
            point_attributes(base);
            attributes_base = base;
        }
        // The index offset is in bytes: a run starting at index 300 begins at byte 600.
        if (r.indexed)
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(std::size_t{r.first} * sizeof(std::uint16_t)));
        else glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
        ++draw_calls;
    }
}

}  // namespace engine
