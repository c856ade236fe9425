// The desktop window on a real display (CTest runs these under Xvfb): a GL ES
// context through EGL, and the game's frame fitted whole at its 4:3 shape,
// centred with bars, at any size from 1 x 1 to 8000 x 8000 (or stretched over
// the drawable, --stretch); the mouse and fingers land where the frame is
// drawn, and a touch that begins in the bars is nobody's. The program's own
// window started with --mute is silent (its mix on SDL's disk driver).

#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "engine/director.h"
#include "engine/gl/renderer.h"
#include "engine/sprite.h"
#include "hosts/desktop/host.h"
#include "tests/desktop/disk_audio.h"
#include "tests/desktop/run_program.h"
#include "tests/desktop/sdl_events.h"

namespace engine {
void PrintTo(const PixelRect& r, std::ostream* o) { *o << r.width << "x" << r.height << " at " << r.x << "," << r.y; }
}  // namespace engine

namespace {

using Fit = engine::GLView::Fit;

struct Pixels {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

bool close_to(const unsigned char* a, const unsigned char* b, int tolerance = 6) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > tolerance) return false;
    return true;
}

// The window's drawable as the player sees it, rows from the top.
Pixels screenshot(int w, int h) {
    Pixels p{w, h, std::vector<unsigned char>(static_cast<std::size_t>(w) * h * 4)};
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    for (int y = 0; y < h / 2; ++y)  // GL's rows count from the bottom
        std::swap_ranges(p.rgba.begin() + static_cast<long>(y) * w * 4,
                         p.rgba.begin() + static_cast<long>(y + 1) * w * 4,
                         p.rgba.begin() + static_cast<long>(h - 1 - y) * w * 4);
    return p;
}

// The smallest rectangle that holds every pixel not of the bars' colour.
engine::PixelRect drawn_area(const Pixels& shot, const unsigned char* bars) {
    int x0 = shot.w, y0 = shot.h, x1 = -1, y1 = -1;
    for (int y = 0; y < shot.h; ++y)
        for (int x = 0; x < shot.w; ++x)
            if (!close_to(shot.at(x, y), bars, 2)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The touches the scene was given, in the design frame.
struct TouchLog : engine::Layer {
    TouchLog() { set_touch_enabled(true); }
    void touches_began(const engine::TouchSet& t) override { began.push_back(t[0].location()); }
    void touches_ended(const engine::TouchSet& t) override { ended.push_back(t[0].location()); }
    std::vector<engine::Point> began, ended;
};

// What the window's input makes of an SDL event, handed to the game as the window does.
void play(engine::sdl::InputMapper& input, const SDL_Event& e) {
    for (const engine::sdl::HostEvent& he : input.translate(e)) {
        using K = engine::sdl::HostEvent::Kind;
        if (he.kind == K::touches_began) engine::director().touches_began(he.touches);
        if (he.kind == K::touches_ended) engine::director().touches_ended(he.touches);
    }
}

TEST(Window, TheGameFrameKeepsItsShapeCentredWithBarsAndTouchesLandOnIt) {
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
    unsigned char* p =
        stbi_load(DETECTIVE_ASSETS_DIR "/pictures/mainscreen_BG.png", &backdrop.w, &backdrop.h, &comp, 4);
    ASSERT_TRUE(p);
    backdrop.rgba.assign(p, p + static_cast<std::size_t>(backdrop.w) * backdrop.h * 4);
    stbi_image_free(p);

    engine::set_content_root(DETECTIVE_ASSETS_DIR);
    engine::Director& d = engine::director();
    d.reset();
    engine::GLRenderer renderer;
    const engine::Color4F b = renderer.bar_color();
    const unsigned char bars[3] = {static_cast<unsigned char>(std::lround(b.r * 255)),
                                   static_cast<unsigned char>(std::lround(b.g * 255)),
                                   static_cast<unsigned char>(std::lround(b.b * 255))};
    engine::GLView& view = engine::GLView::shared();
    view.set_design_resolution(1024, 768);
    d.set_open_gl_view(&view);
    d.set_render_backend(&renderer);
    auto scene = engine::Scene::create();
    TouchLog* touches = scene->add_child(std::make_unique<TouchLog>());
    touches->add_child(engine::Sprite::create("mainscreen_BG.png"))->set_position(512, 384);
    d.run_with_scene(std::move(scene));

    engine::sdl::InputMapper input;
    struct Case {
        int w, h;
        Fit fit;
        bool look = true;  // read the whole drawable back (not for the tiny and the huge)
    };
    const Case cases[] = {
        {1281, 720, Fit::letterbox},          // wider: bars left and right, one a pixel wider
        {600, 821, Fit::letterbox},           // taller: bars above and below
        {1024, 768, Fit::letterbox},          // 4:3 exactly: no bars
        {1280, 720, Fit::stretch},            // --stretch: over the whole drawable
        {1, 1, Fit::letterbox, false},        // a window of next to nothing still draws
        {8000, 8000, Fit::letterbox, false},  // and a huge one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.fit == Fit::stretch ? " stretched" : ""));
        view.set_fit(c.fit);
        window->set_size(c.w, c.h);
        SDL_PumpEvents();
        const auto [dw, dh] = desktop::follow_window_size(*window, input);
        ASSERT_EQ(dw, c.w);
        ASSERT_EQ(dh, c.h);
        EXPECT_EQ(view.frame_size(), (engine::Size{float(c.w), float(c.h)}));
        // The surface takes its new size at the swap after the change, as a
        // window that keeps drawing does.
        d.main_loop(1.0f / 60.0f);
        window->swap();
        d.main_loop(1.0f / 60.0f);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        const engine::PixelRect picture = view.picture();
        if (!c.look) {
            // The picture's middle shows the backdrop's middle.
            unsigned char px[4] = {};
            glReadPixels(picture.x + picture.width / 2, c.h - picture.y - picture.height / 2 - 1, 1, 1, GL_RGBA,
                         GL_UNSIGNED_BYTE, px);
            if (c.w > 1) {
                EXPECT_TRUE(close_to(px, backdrop.at(512, 384), 12));
            }
            if (picture.y > 0) {  // and the bottom row is a bar's
                glReadPixels(c.w / 2, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
                EXPECT_TRUE(close_to(px, bars, 2));
            }
            window->swap();
            continue;
        }

        const Pixels shot = screenshot(dw, dh);
        const engine::PixelRect area = drawn_area(shot, bars);
        EXPECT_EQ(area, picture);
        const int left = area.x, right = dw - area.x - area.width, top = area.y, bottom = dh - area.y - area.height;
        if (c.fit == Fit::letterbox) {
            EXPECT_NEAR(double(area.width) / area.height, 4.0 / 3.0, 4.0 / 3.0 * 0.01);
            EXPECT_LE(std::abs(left - right), 1);
            EXPECT_LE(std::abs(top - bottom), 1);
            EXPECT_TRUE((left == 0 && right == 0) || (top == 0 && bottom == 0)) << "bars on two sides only";
        } else {
            EXPECT_EQ(left + right + top + bottom, 0) << "stretched: no bars";
        }
        // Near all four corners and in the open: the backdrop, where the view puts those design points.
        for (const engine::Point at : {engine::Point{20, 20}, engine::Point{1004, 20}, engine::Point{20, 748},
                                       engine::Point{1004, 748}, engine::Point{950, 100}}) {
            const engine::Point v = view.design_to_view(at);
            const unsigned char* px = shot.at(int(v.x), int(v.y));
            EXPECT_TRUE(close_to(px, backdrop.at(int(at.x), 767 - int(at.y))))
                << "at (" << at.x << ", " << at.y << "): " << int(px[0]) << "," << int(px[1]) << "," << int(px[2]);
        }

        // The mouse at the title's Play button lands on it in the design frame.
        touches->began.clear();
        touches->ended.clear();
        int ww = 0, wh = 0;
        window->window_size(ww, wh);
        const engine::Point play_at = view.design_to_view({418, 348});
        const int mx = int(std::lround(play_at.x * ww / dw)), my = int(std::lround(play_at.y * wh / dh));
        play(input, desktop_test::mouse(SDL_MOUSEBUTTONDOWN, mx, my));
        play(input, desktop_test::mouse(SDL_MOUSEBUTTONUP, mx, my));
        ASSERT_EQ(touches->began.size(), 1u);
        EXPECT_NEAR(touches->began[0].x, 418, 1.5);
        EXPECT_NEAR(touches->began[0].y, 348, 1.5);
        EXPECT_EQ(touches->ended.size(), 1u);
        // In the middle of a bar, the mouse and a finger do nothing, nor does
        // letting go of them over the picture.
        if (left > 0 || top > 0) {
            const int bx = left > 0 ? left / 2 : dw / 2, by = left > 0 ? dh / 2 : top / 2;
            play(input, desktop_test::mouse(SDL_MOUSEBUTTONDOWN, bx * ww / dw, by * wh / dh));
            play(input, desktop_test::mouse(SDL_MOUSEBUTTONUP, mx, my));
            play(input, desktop_test::finger(SDL_FINGERDOWN, 5, float(bx) / dw, float(by) / dh));
            EXPECT_EQ(touches->began.size(), 1u);
            EXPECT_EQ(touches->ended.size(), 1u);
            EXPECT_EQ(input.fingers_down(), 0u);
        }
        window->swap();
    }
    d.set_render_backend(nullptr);
    d.reset();
    window.reset();
    SDL_Quit();  // SDL's own helpers (the session bus among them) go too
}

// The window itself, its sound mixed into a file by SDL's disk driver: with
// --mute the launch's music is asked for and nothing is heard; without, it is.
TEST(Window, MuteOnTheCommandLineStartsTheWindowSilent) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display (CTest runs it on Xvfb)";
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / ("detective-window-mute-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const bool mute : {true, false}) {
        SCOPED_TRACE(mute ? "--mute" : "not muted");
        const std::string out = (dir / (mute ? "muted.raw" : "heard.raw")).string();
        std::vector<std::string> args = {DETECTIVE_PROGRAM, "--fresh"};
        if (mute) args.push_back("--mute");
        const desktop_test::Child window =
            desktop_test::start_program(args, {},
                                        {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + out, "SDL_DISKAUDIODELAY=1",
                                         "XDG_DATA_HOME=" + (dir / "data").string()});
        ASSERT_GT(window.pid, 0);
        // The device opens after the first frame: two seconds of its mix and
        // then some (a bound for a loaded machine, not a timing).
        constexpr std::uintmax_t enough = 44100 * 4 * 2 + 16 * 1024;
        for (int i = 0; i < 6000 && desktop_test::file_size(out) < enough; ++i) ::usleep(10000);
        const std::uintmax_t written = desktop_test::file_size(out);
        EXPECT_GE(written, enough) << "the window's mixer wrote too little";
        EXPECT_EQ(desktop_test::sound_between(out, 0, written), !mute);
        ::kill(window.pid, SIGTERM);
        const desktop_test::Run r = desktop_test::finish_program(window, 60);
        EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
    }
    fs::remove_all(dir);
}

}  // namespace
