// detective_minimal: the smallest host of the game, and the one a new host
// starts from. No window, no sound, nothing drawn: the game runs on this
// program's own clock, touches Play once, and prints the scene on show each
// second of game time until the time asked for has run.
//
//     detective_minimal [SECONDS] [CONTENT_FOLDER]
//
// What a host does, in the order a host does it (docs/architecture.md, "Where
// a new host goes"):
//   1. the services: install those it has (engine/services.h); empty slots
//      take the engine's defaults (silent sound, the log on stderr, the
//      content read from the content folder, no storage kept);
//   2. the view: how the design frame lies on its screen (engine/gl_view.h);
//      the default, stretched, is fine with no screen at all;
//   3. the renderer: make one in its GL context and hand it to
//      shell::set_render_backend (engine/gl/renderer.h); none here;
//   4. the game: shell::native_init with the surface's size, then a
//      shell::step_frame for every frame, touches and the Back key between
//      frames, pause() and resume() as the platform says, until
//      shell::ended(); then shell::shut_down() before its services go.
// Everything it calls of the game is in shell/native.h.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/services.h"
#include "engine/tracing.h"
#include "shell/native.h"

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    engine::set_content_root(argc > 2 ? argv[2] : DETECTIVE_ASSETS_DIR);
    engine::install_services({});

    // The scene on show, as the engine names each one that starts.
    std::string scene = "none";
    engine::trace_scenes([&scene](const std::string& event) { scene = event.substr(event.find(' ') + 1); });

    shell::native_init(1024, 768);
    const double frame = shell::frame_interval();
    bool touched = false;
    double next_print = 0;
    while (!shell::ended() && shell::game_time() < seconds) {
        if (shell::game_time() >= next_print) {
            std::printf("%4.1f s: %s\n", shell::game_time(), scene.c_str());
            next_print += 1.0;
        }
        // Play, 2 s in: view pixels, origin top left (418, 348 in the design frame).
        if (!touched && shell::game_time() >= 2.0) {
            const int id = 0;
            const float x = 418, y = 420;
            shell::touches_began(&id, &x, &y, 1);
            shell::touches_ended(&id, &x, &y, 1);
            touched = true;
        }
        shell::step_frame(static_cast<float>(frame));
    }
    std::printf("%4.1f s: %s, %lu frames\n", shell::game_time(), scene.c_str(), shell::frames());
    shell::shut_down();
    engine::install_services({});
    return 0;
}
