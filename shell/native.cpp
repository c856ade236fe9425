#include "shell/native.h"

#include <mutex>
#include <vector>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/render_backend.h"
#include "shell/GameApplication.h"
#include "shell/saved_progress.h"

namespace shell {
namespace {

// The game's one lock, held by every entry for the whole of its run.
// Recursive, because entries nest on one thread: each JNI entry holds it over
// its own work and then calls the entry here, which takes it again; the tests'
// relaunch holds it across the director's reset and the native init; and a
// host's activity-command handler, run inside a frame, may call an entry back.
// A plain mutex would deadlock there; this one runs the inner entry as it ran
// before there was a lock. On a web page without threads it never waits.
std::recursive_mutex& entry_mutex() {
    static std::recursive_mutex m;
    return m;
}

// The process's one application object: made by the first native init, never deleted.
GameApplication* application = nullptr;

// Launched: the first native init has run the launch and the engine has its view.
bool launched(const char* what) {
    // Both are needed: the pointer is set before the launch runs, and the director gets its view
    // only during the launch.
    if (application && engine::director().open_gl_view()) return true;
    engine::log("%s before the first native init; ignored", what);
    return false;
}

// Joins the three parallel arrays into one touch per finger. A null array gives an empty set,
// which deliver then drops.
engine::TouchSet touch_set(const int* ids, const float* xs, const float* ys, std::size_t count) {
    engine::TouchSet set;
    if (!ids || !xs || !ys) return set;
    set.reserve(count);
    for (std::size_t i = 0; i < count; ++i) set.push_back(engine::Touch{ids[i], {xs[i], ys[i]}});
    return set;
}

// Ends every entry: a change of the progress made inside it is written
// before the entry returns to the host.
struct StoreProgressAfter {
    StoreProgressAfter() = default;
    // Not copyable, because a copy would store the progress once more when it is destroyed.
    StoreProgressAfter(const StoreProgressAfter&) = delete;
    StoreProgressAfter& operator=(const StoreProgressAfter&) = delete;
    ~StoreProgressAfter() { store_progress(); }
};

template <class F>
void deliver(const char* what, const int* ids, const float* xs, const float* ys, std::size_t count, F&& to_director) {
    const EntryLock lock;
    const StoreProgressAfter store;
    if (!launched(what)) return;
    engine::TouchSet set = touch_set(ids, xs, ys, count);
    if (set.empty()) return;
    to_director(set);
}

}  // namespace

EntryLock::EntryLock() { entry_mutex().lock(); }
EntryLock::~EntryLock() { entry_mutex().unlock(); }

void native_init(int width, int height) {
    const EntryLock lock;
    engine::Director& director = engine::director();
    if (!director.open_gl_view()) {
        if (width <= 0 || height <= 0) {
            engine::log("native init with a %d x %d surface; the frame maps as if it were the design size", width,
                        height);
            if (width < 0) width = 0;
            if (height < 0) height = 0;
        }
        engine::GLView::shared().set_frame_size(static_cast<float>(width), static_cast<float>(height));
        if (!application) application = new GameApplication();
        restore_progress();
        application->run();
        return;
    }

    // A new surface after the GL context was lost: rebuild the GL state only.
    engine::RenderBackend* backend = director.render_backend();
    if (backend) {
        backend->reinit_primitives();
        backend->invalidate_state_cache();
        backend->reload_shaders();
        backend->reload_textures();
    }
    engine::post_notification("event_come_to_foreground");
    if (backend) backend->reset_gl_state();
}

void step_frame(float dt) {
    const EntryLock lock;
    const StoreProgressAfter store;
    if (!launched("a frame")) return;
    engine::director().main_loop(dt);
}

void pause() {
    const EntryLock lock;
    if (!launched("pause")) return;
    // The app may be killed once paused: every change of the progress is stored first.
    finish_stores();
    engine::host_pause();
}

void resume() {
    const EntryLock lock;
    if (!launched("resume")) return;
    engine::host_resume();
}

// The four touch entries differ only in the log text and the director method they hand to deliver.
void touches_began(const int* ids, const float* xs, const float* ys, std::size_t count) {
    deliver("touches began", ids, xs, ys, count, [](const engine::TouchSet& s) { engine::director().touches_began(s); });
}

void touches_moved(const int* ids, const float* xs, const float* ys, std::size_t count) {
    deliver("touches moved", ids, xs, ys, count, [](const engine::TouchSet& s) { engine::director().touches_moved(s); });
}

void touches_ended(const int* ids, const float* xs, const float* ys, std::size_t count) {
    deliver("touches ended", ids, xs, ys, count, [](const engine::TouchSet& s) { engine::director().touches_ended(s); });
}

void touches_cancelled(const int* ids, const float* xs, const float* ys, std::size_t count) {
    deliver("touches cancelled", ids, xs, ys, count,
            [](const engine::TouchSet& s) { engine::director().touches_cancelled(s); });
}

void key_back() {
    const EntryLock lock;
    const StoreProgressAfter store;
    if (!launched("the Back key")) return;
    engine::director().key_back();
    // The Back key that ends the game: the host quits at the next frame.
    if (engine::director().end_requested()) finish_stores();
}

bool ended() {
    const EntryLock lock;
    return engine::director().ended();
}

void set_render_backend(engine::RenderBackend* backend) {
    const EntryLock lock;
    engine::director().set_render_backend(backend);
}

double game_time() {
    const EntryLock lock;
    return engine::director().game_time();
}

unsigned long frames() {
    const EntryLock lock;
    return engine::director().frames();
}

double frame_interval() {
    const EntryLock lock;
    return engine::director().animation_interval();
}

void shut_down() {
    const EntryLock lock;
    finish_stores();
    engine::director().set_render_backend(nullptr);
    engine::director().reset();
}

}  // namespace shell
