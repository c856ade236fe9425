#include "shell/GameApplication.h"

#include "engine/director.h"
#include "engine/services.h"
#include "front/HelloWorld.h"
#include "front/ad_unit.h"
#include "front/way_out.h"

GameApplication::~GameApplication() = default;

bool GameApplication::launch_finished() {
    engine::Director& director = engine::director();
    engine::GLView& view = engine::GLView::shared();

    director.set_open_gl_view(&view);
    // The engine draws no statistics (no frame-rate counter): they are off.
    director.set_animation_interval(1.0 / 60.0);

    engine::audio().play_music("mainbg.mp3", true);
    engine::audio().set_music_volume(0.5f);
    engine::audio().set_effects_volume(1.0f);

    // The design frame, stretched to fill the screen unless the host fits it whole (the desktop window, with
    // bars): after this the window is 1024 x 768 points on every device.
    view.set_design_resolution(1024, 768);

    // A case the player leaves goes back to level selection.
    front::install_way_out();

    // The title's set-up sends the ad-unit identifier once; the launch sends it again.
    director.run_with_scene(HelloWorld::scene());
    engine::open_url(front::ad_unit_id());
    return true;
}

// The frame loop stops and every sound pauses. The progress needs nothing
// here: it was stored when it changed (shell/saved_progress.h).
void GameApplication::enter_background() {
    engine::director().stop_animation();
    engine::audio().pause_music();
    engine::audio().pause_all_effects();
}

void GameApplication::enter_foreground() {
    engine::director().start_animation();
    engine::audio().resume_music();
    engine::audio().resume_all_effects();
}
