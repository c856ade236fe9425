#pragma once
// The OpenGL ES 2.0 renderer: draws the director's draw list with one shader.
// The same code runs on Android and on the desktop (and offscreen for tests).
// The CPU parts (the atlas, the occlusion pass, the frame batch) are in
// engine/render/; this is the GL device that drives them.
//
// Pictures are decoded once per name and packed into atlas pages, so that
// consecutive commands of different pictures on one page become one draw call.
// The design frame is stretched over the whole target, each axis on its own,
// or over a part of it (`render_in`), the rest cleared to the bars' colour.
//
// Use: make a GL ES 2 context current, then
//     engine::GLRenderer renderer;
//     engine::director().set_render_backend(&renderer);
// and every Director::main_loop draws into the current framebuffer. After the
// context was lost and a new one made current, call the five re-init hooks in
// order (or `reinit()`, which does that); the next frame looks as before.
// Every call needs the renderer's context (or its successor) to be current.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/render_backend.h"

namespace engine {

class GLRenderer : public RenderBackend {
public:
    // Nothing touches GL here: shaders and buffers are made at the first frame.
    GLRenderer();
    // Deletes its GL objects; the context must still be current (or call
    // `forget_gl_objects()` first when it is already gone).
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    void render(const DrawList& list, float design_width, float design_height, int frame_width,
                int frame_height) override;
    // A picture that reaches past the target is drawn where it overlaps it.
    void render_in(const DrawList& list, float design_width, float design_height, int frame_width, int frame_height,
                   PixelRect picture) override;

    // The re-init steps after a new GL context: every GL name of the old one is
    // dropped (not deleted: it died with its context) and made anew.
    void reinit_primitives() override;       // the vertex buffer
    void invalidate_state_cache() override;  // bound texture, blend and program are unknown
    void reload_shaders() override;          // compiles and links the shader again
    void reload_textures() override;         // rebuilds every atlas page from its pictures
    void reset_gl_state() override;          // blending on, depth and culling off, clear colour
    // All five, in the order above.
    void reinit();

    // Drops every GL name without deleting it (the context is already gone).
    void forget_gl_objects();

    // Pictures of the texture cache's expectation (a coming scene's) that are
    // not uploaded yet: after each frame's draw calls a few are, decoded
    // ahead on the store's worker.
    int pictures_coming() const;

    // Draw calls (glDrawArrays and glDrawElements) of the last frame.
    int draw_calls() const { return draw_calls_; }
    // Atlas pages in use, and their side in pixels (for tests and benchmarks).
    int atlas_pages() const;
    int page_size() const;
    // Texels of every atlas page's texture, the emptied page kept for the next
    // case's pictures included: what the atlas takes on the GPU (four bytes each).
    long long atlas_texels() const;
    // Caps the side of the atlas pages (a power of two; before the first frame).
    // The default is 2048, or GL_MAX_TEXTURE_SIZE when that is smaller.
    void set_max_page_size(int side);

    // The savings every frame is drawn with, each on by default; turning one
    // off leaves the pixels as they are and only costs time (for measuring).
    struct Savings {
        bool opaque_unblended = true;  // opaque pictures at the bottom of the frame drawn without blending
        bool hidden_cut = true;        // what later opaque pixels hide of a picture is not drawn
        bool plain_shader = true;      // pictures drawn as they are skip the colour multiply
        bool inner_covers = true;      // a picture's opaque inner rectangle hides, besides its opaque border
    };
    void set_savings(const Savings& savings);
    Savings savings() const;

    // The colour each frame starts from (black by default).
    void set_clear_color(Color4F c) { clear_ = c; }
    // The colour of the bars beside or above and below a picture that does not
    // fill the target: by default a deep night blue, a shade darker than the
    // title's sky, that sits quietly beside every scene.
    void set_bar_color(Color4F c) { bars_ = c; }
    Color4F bar_color() const { return bars_; }

    // False once the shader could not be built; `error()` says why (also logged).
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    struct State;
    void draw(const DrawList& list, float design_width, float design_height, int target_width, int target_height,
              PixelRect picture);
    void clear(int target_width, int target_height, PixelRect picture);

    std::unique_ptr<State> state_;
    Color4F clear_{0.0f, 0.0f, 0.0f, 1.0f};
    Color4F bars_{14 / 255.0f, 16 / 255.0f, 26 / 255.0f, 1.0f};
    std::string error_;
    int draw_calls_ = 0;
};

}  // namespace engine
