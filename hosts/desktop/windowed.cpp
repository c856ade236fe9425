// The game in a desktop window: SDL2, a GL ES 2 context, the game's frame
// fitted whole with bars (or stretched, --stretch), the mouse as a finger,
// Esc / Backspace / AC Back as the Back key, real sound that M mutes.

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/gl/renderer.h"
#include "engine/gl_view.h"
#include "engine/log.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_window.h"
#include "hosts/desktop/host.h"
#include "shell/native.h"

namespace desktop {
namespace {

bool has_display_variable() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* s = std::getenv(v);
        if (s && *s) return true;
    }
    return false;
}

void say_no_display() {
    std::fprintf(stderr,
                 "detective: no display; run it headless: detective --headless --script FILE --shot 2.0:title.png "
                 "(or detective --demo DIR; see --help)\n");
}

void send(HostServices& services, const char* phase, const engine::TouchSet& touches,
          void (*to)(const int*, const float*, const float*, std::size_t)) {
    std::vector<int> ids;
    std::vector<float> xs, ys;
    for (const engine::Touch& t : touches) {
        ids.push_back(t.id);
        xs.push_back(t.view.x);
        ys.push_back(t.view.y);
        if (services.tracing()) {
            const engine::Point d = engine::GLView::shared().view_to_design(t.view);
            services.trace().write(engine::format("touch %s %d at %.1f %.1f (design %.1f %.1f)", phase, t.id, t.view.x,
                                                  t.view.y, d.x, d.y));
        }
    }
    to(ids.data(), xs.data(), ys.data(), ids.size());
}

void note(HostServices& services, const char* what) {
    if (services.tracing()) services.trace().write(what);
}

}  // namespace

std::pair<int, int> follow_window_size(const engine::sdl::SdlWindow& window, engine::sdl::InputMapper& input) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    window.window_size(ww, wh);
    window.drawable_size(dw, dh);
    input.set_sizes(ww, wh, dw, dh);
    // The game's frame follows the drawable, fitted whole with bars or
    // stretched over it as the GL view was told, and a touch goes where the
    // frame is drawn. A minimised window may have none; the frame keeps its
    // last size then.
    engine::GLView& view = engine::GLView::shared();
    if (dw > 0 && dh > 0) view.set_frame_size(static_cast<float>(dw), static_cast<float>(dh));
    input.set_picture(view.picture());
    return {dw, dh};
}

int run_window(const Options& options) {
    if (!has_display_variable()) {
        say_no_display();
        return exit_no_display;
    }
    SaveStorage save;  // outlives the services that point at it
    HostServices services([] { return shell::game_time(); });
    if (!options.trace_path.empty())
        if (const int status = services.trace_to(options.trace_path); status != exit_ok) return status;
    if (!open_save(options.save, true, save)) return exit_write_failed;
    services.set_storage(save.storage.get());

    // Fingers come as fingers, the mouse as the mouse: no events made up from the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    engine::sdl::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    std::string why;
    bool no_display = false;
    std::unique_ptr<engine::sdl::SdlWindow> window = engine::sdl::SdlWindow::create(wo, &why, &no_display);
    if (!window) {
        if (no_display) {
            say_no_display();
            return exit_no_display;
        }
        std::fprintf(stderr, "detective: %s\n", why.c_str());
        return exit_no_context;
    }
    services.set_verbose(options.verbose);
    services.install();
    services.audio().set_muted(options.mute);

    engine::sdl::InputMapper input;
    engine::GLView::shared().set_fit(options.stretch ? engine::GLView::Fit::stretch : engine::GLView::Fit::letterbox);
    auto follow_size = [&] { return follow_window_size(*window, input); };

    int status = exit_ok;
    {
        engine::GLRenderer renderer;
        shell::set_render_backend(&renderer);
        const auto [w, h] = follow_size();
        shell::native_init(w, h);
        follow_size();  // the frame's place again, now that the game has set its design size

        using clock = std::chrono::steady_clock;
        auto last = clock::now();
        bool quit = false;
        bool first = true;
        while (!quit) {
            if (stop_signal()) {
                status = services.stopped(shell::game_time());
                break;
            }
            const auto frame_start = clock::now();
            SDL_Event e;
            // While in the background nothing is drawn: wait for the window to come back.
            bool got = input.paused() ? SDL_WaitEventTimeout(&e, 100) != 0 : SDL_PollEvent(&e) != 0;
            while (got) {
                for (const engine::sdl::HostEvent& he : input.translate(e)) {
                    using K = engine::sdl::HostEvent::Kind;
                    switch (he.kind) {
                        case K::touches_began: send(services, "began", he.touches, shell::touches_began); break;
                        case K::touches_moved: send(services, "moved", he.touches, shell::touches_moved); break;
                        case K::touches_ended: send(services, "ended", he.touches, shell::touches_ended); break;
                        case K::touches_cancelled:
                            send(services, "cancelled", he.touches, shell::touches_cancelled);
                            break;
                        case K::back:
                            note(services, "key back");
                            shell::key_back();
                            break;
                        case K::pause:
                            note(services, "host pause");
                            shell::pause();
                            break;
                        case K::resume:
                            note(services, "host resume");
                            shell::resume();
                            last = clock::now();
                            break;
                        case K::resized: follow_size(); break;
                        case K::mute: services.toggle_mute(); break;
                        case K::quit:
                            note(services, "host quit");
                            quit = true;
                            break;
                    }
                }
                got = SDL_PollEvent(&e) != 0;
            }
            if (quit) break;
            if (input.paused()) continue;

            const double interval = shell::frame_interval();
            const auto now = clock::now();
            // The game's time is the time that passed, a whole frame at first and
            // never more than a quarter of a second at once (a window being dragged).
            double dt = first ? interval : std::chrono::duration<double>(now - last).count();
            dt = std::clamp(dt, 0.0, 0.25);
            last = now;
            shell::step_frame(static_cast<float>(dt));
            window->swap();
            if (first) {
                if (options.first_frame_exit) {
                    glFinish();
                    first_frame_exit(services);
                }
                // The device opens once the window shows the game; the music
                // the launch asked for starts then. No device: one log line,
                // and the game goes on silent.
                services.open_audio();
                last = clock::now();
                first = false;
            }
            if (shell::ended()) {
                note(services, "host the game ended");
                break;
            }

            // Frames at the director's interval: vsync paces them where there is
            // one; otherwise wait out the rest of the interval.
            const auto spent = clock::now() - frame_start;
            const auto wanted = std::chrono::duration<double>(interval);
            if (spent < wanted * 0.9) std::this_thread::sleep_for(wanted - spent);
        }
        if (!stop_signal()) services.report_content(exit_ok);  // a warning only: the player saw the stand-ins
        services.shut_down();
    }
    window.reset();
    if (!services.close_trace() && status == exit_ok) status = exit_write_failed;
    return status;
}

}  // namespace desktop
