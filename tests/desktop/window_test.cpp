// The desktop window on a real display (CTest runs these under Xvfb): a GL ES
// context through EGL, and the game's frame stretched over the drawable at
// any size, from 1 x 1 to 8000 x 8000, with no bars and no crop.

#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "engine/director.h"
#include "engine/gl/renderer.h"
#include "engine/sprite.h"
#include "hosts/desktop/host.h"

namespace {

struct Pixels {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

bool close_to(const unsigned char* a, const unsigned char* b) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > 6) return false;
    return true;
}

// The colour the window shows at a design point (origin bottom left).
std::array<unsigned char, 4> shown_at(float x, float y, int w, int h) {
    std::array<unsigned char, 4> px{};
    const int vx = std::min(w - 1, static_cast<int>(x * w / 1024.0f));
    const int vy = std::min(h - 1, static_cast<int>(y * h / 768.0f));  // GL rows count from the bottom
    glReadPixels(vx, vy, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

TEST(Window, TheGameFrameFollowsTheDrawableAtAnySizeStretchedToFill) {
    engine::sdl::WindowOptions wo;
    std::string why;
    bool no_display = false;
    auto window = engine::sdl::SdlWindow::create(wo, &why, &no_display);
    if (!window && no_display)
        GTEST_SKIP() << "needs a display to open a window on, and there is none (" << why
                     << "); with xvfb-run installed, CTest runs it on Xvfb as desktop_window_under_xvfb";
    ASSERT_TRUE(window) << why;

    Pixels backdrop;
    int comp = 0;
    unsigned char* p = stbi_load(DETECTIVE_ASSETS_DIR "/pictures/mainscreen_BG.png", &backdrop.w, &backdrop.h, &comp, 4);
    ASSERT_TRUE(p);
    backdrop.rgba.assign(p, p + static_cast<std::size_t>(backdrop.w) * backdrop.h * 4);
    stbi_image_free(p);

    engine::set_content_root(DETECTIVE_ASSETS_DIR);
    engine::Director& d = engine::director();
    d.reset();
    engine::GLRenderer renderer;
    engine::GLView& view = engine::GLView::shared();
    view.set_design_resolution(1024, 768);
    d.set_open_gl_view(&view);
    d.set_render_backend(&renderer);
    auto scene = engine::Scene::create();
    scene->add_child(engine::Sprite::create("mainscreen_BG.png"))->set_position(512, 384);
    d.run_with_scene(std::move(scene));

    engine::sdl::InputMapper input;
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{1280, 720}, Size{1, 1}, Size{8000, 8000}, Size{1024, 768}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        window->set_size(s.w, s.h);
        SDL_PumpEvents();
        const auto [dw, dh] = desktop::follow_window_size(*window, input);
        ASSERT_EQ(dw, s.w);
        ASSERT_EQ(dh, s.h);
        EXPECT_EQ(view.frame_size(), (engine::Size{float(s.w), float(s.h)}));
        // The surface takes its new size at the swap after the change, as a
        // window that keeps drawing does.
        d.main_loop(1.0f / 60.0f);
        window->swap();
        d.main_loop(1.0f / 60.0f);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // A touch at the drawable's far corner is the design frame's far corner.
        const engine::Point corner = d.convert_to_gl({float(s.w), 0});
        EXPECT_FLOAT_EQ(corner.x, 1024);
        EXPECT_FLOAT_EQ(corner.y, 768);
        if (s.w >= 64) {
            // Near all four corners and in the open: the picture reaches every edge.
            for (const engine::Point at : {engine::Point{20, 20}, engine::Point{1004, 20}, engine::Point{20, 748},
                                           engine::Point{1004, 748}, engine::Point{950, 100}}) {
                const auto px = shown_at(at.x, at.y, s.w, s.h);
                EXPECT_TRUE(close_to(px.data(), backdrop.at(int(at.x), 767 - int(at.y))))
                    << "at (" << at.x << ", " << at.y << "): " << int(px[0]) << "," << int(px[1]) << ","
                    << int(px[2]);
            }
        }
        window->swap();
    }
    d.set_render_backend(nullptr);
    d.reset();
    window.reset();
    SDL_Quit();  // SDL's own helpers (the session bus among them) go too
}

}  // namespace
