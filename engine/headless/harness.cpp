/*
 * Drives the process-wide director from a test. Construction resets it and installs the recording
 * members as its services, and the input methods turn design points into host touches that go
 * straight to the director. Input alone moves no time: the clock steps in frame(), which boot,
 * drag and advance call.
 */
#include "engine/headless/harness.h"

#include <cmath>

namespace engine::headless {

Harness::Harness() {
    director().reset();
    Services s;
    s.audio = &audio_;
    s.urls = &urls_;
    s.log = &log_;
    install_services(s);
    GLView& view = GLView::shared();
    view.set_frame_size(1024, 768);
    view.set_design_resolution(1024, 768);
    director().set_open_gl_view(&view);
}

Harness::~Harness() {
    director().reset();
    // The installed services hold plain pointers to the members, so they are taken out before
    // those members are destroyed.
    install_services({});
}

void Harness::boot(std::unique_ptr<Scene> scene) {
    director().run_with_scene(std::move(scene));
    frame();
}

Touch Harness::touch_at(float x, float y, int id) const {
    const GLView* view = director().open_gl_view();
    return Touch{id, (view ? *view : GLView::shared()).design_to_view({x, y})};
}

void Harness::tap(float x, float y) {
    press(x, y);
    release(x, y);
}

void Harness::press(float x, float y, int id) { director().touches_began({touch_at(x, y, id)}); }
void Harness::move(float x, float y, int id) { director().touches_moved({touch_at(x, y, id)}); }
void Harness::release(float x, float y, int id) { director().touches_ended({touch_at(x, y, id)}); }

void Harness::drag(float x0, float y0, float x1, float y1, int steps) {
    if (steps < 1) steps = 1;
    press(x0, y0);
    for (int i = 1; i <= steps; ++i) {
        // Worked out from i, not summed, so rounding does not build up: 0 to 100 in 10 steps moves
        // to 10, 20 and so on to 100.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        move(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
        frame();
    }
    release(x1, y1);
}

void Harness::back() { director().key_back(); }

void Harness::frame() { director().main_loop(static_cast<float>(frame_seconds)); }

void Harness::advance(double seconds) {
    // Rounds to the nearest frame: 0.5 s is 30 frames, 0.02 s (1.2 frames) is one.
    long frames = std::lround(seconds / frame_seconds);
    if (frames < 1) frames = 1;
    for (long i = 0; i < frames; ++i) frame();
}

Layer* Harness::layer() const {
    Scene* s = director().running_scene();
    return s ? s->layer() : nullptr;
}

}  // namespace engine::headless
