// The game in a web browser: the same game through the same host entries
// (shell/native.h) as the desktop and the phone, on a WebGL 1 context over the
// page's canvas, with Web Audio (web_audio.h) and the page's input (page.js).
//
// The frame loop runs on requestAnimationFrame; each frame's time is the time
// measured since the frame before (0 for the first and for the first after the
// page comes back, never more than a quarter of a second), never the page's
// age. The game is held still, its sounds paused, as by a phone's background,
// while anything keeps the player from it (page.js): the page hidden, a phone
// held upright, the how-to-play card open, the game handed to another tab. A
// lost WebGL context is the phone's recreated surface: nothing is drawn while
// it is gone, the game goes on, and when it comes back every texture is made
// again and the scene is drawn as before.
//
// The scenes see a window of exactly 1024 x 768 whatever the page: page.js
// lays the canvas out at the frame's shape, so the view's stretch is exact,
// and the touches it hands over are in the canvas's pixels.
//
// The game launches once the page lets this tab play (page.js: a second tab
// of the page waits until the player takes the game over from the first).
// A tab that hands the game to another stores what waits, then stays still:
// no frame, touch or key reaches its game again, so it stores nothing more.
//
// The player's progress is kept in the browser's localStorage (--fresh, the
// page's ?fresh, starts afresh and replaces it at the first change). The page
// has no threads: a store runs between frames, under a lock every tab of the
// site shares (page.js), and what the game says about the record shows on
// the page as a notice the player can dismiss.
//
// With --test (the page's ?test) there is no frame loop: the page's test
// steps frames of exactly 1/60 s (window.detective.step) and reads a record
// of the game's sounds, commands, log lines and scenes (window.detective.trace),
// written as the desktop's scripted mode writes its trace; its game starts
// fresh and lives in memory, unless --keep (?keep) keeps it as a player's is.

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "engine/gl/renderer.h"
#include "engine/gl_view.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/tracing.h"
#include "hosts/web/web_audio.h"
#include "shell/native.h"
#include "shell/saved_progress.h"

// page.js
extern "C" {
void web_page_attach(int test_mode, const char* record);
void web_page_command(const char* text);
void web_page_log(const char* line);
void web_page_trace(const char* line);
void web_page_ended(int by_history);
void web_page_message(const char* text);
void web_page_first_frame(double started_ms);
void web_page_notice(const char* text);
int web_page_storage_read(const char* name, char** text);
int web_page_storage_write(const char* name, const char* text);
int web_page_storage_move(const char* name, const char* to);
void web_page_store_soon(const char* name);
int web_page_store_locked(const char* name);
}

namespace web {
namespace {

constexpr double test_frame_seconds = 1.0 / 60.0;
constexpr double longest_frame = 0.25;
constexpr int touch_capacity = 32;

struct Host {
    bool test_mode = false;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<engine::GLRenderer> renderer;
    int width = 0, height = 0;  // the canvas in pixels
    bool launched = false;
    unsigned held = 0;     // why the game is held still: page.js's reasons, one bit each; none, it plays
    bool retired = false;  // the game went to another tab
    bool context_lost = false;
    bool ended = false;
    double last_frame_ms = -1;  // the time of the frame before, or -1: the next frame's time is 0
    long test_frames = 0;
    bool back_by_history = false;
};

Host host;

struct TouchBuffer {
    int ids[touch_capacity];
    float xs[touch_capacity];
    float ys[touch_capacity];
};
TouchBuffer touch_buffer;

// ---------------------------------------------------------------- services

double trace_clock() {
    return host.test_mode ? static_cast<double>(host.test_frames) * test_frame_seconds : shell::game_time();
}

void trace(const std::string& what) {
    if (!host.test_mode) return;
    web_page_trace(engine::trace_line(trace_clock(), what).c_str());
}

class PageCommands : public engine::UrlOpener {
public:
    void open_url(const std::string& text) override { web_page_command(text.c_str()); }
};

class ConsoleLog : public engine::LogSink {
public:
    void write(std::string_view line) override { web_page_log(std::string(line).c_str()); }
};

// The calls as the record shows them (nothing is written outside the test
// page), handed on to Web Audio and the page.
WebAudio web_audio;
PageCommands page_commands;
ConsoleLog page_log;
engine::TracingAudio audio(trace, web_audio);
engine::TracingUrls commands(trace, page_commands);
engine::TracingLog console_log(trace, page_log);

// The player's progress in the browser's localStorage, one item a record
// ("detective/NAME"). A browser that keeps nothing for the page (storage
// turned off for the site) is a storage that cannot be read: the game goes
// on in memory. One that refuses a write (a full quota) fails that store: it
// is tried again at the next change and when the page is hidden.
//
// The hold is the tabs' lock (page.js): a store the page runs between frames
// runs inside navigator.locks.request on the record's name, an exclusive lock
// every tab of the site shares, so no other tab's store reads or writes the
// record between this one's read and its write (each localStorage call is
// whole in itself, but a read, a merge and a write are three). What it does
// not do: a store run at once as the page is hidden or left (shell::pause()
// cannot wait for a lock) goes without it, as do the launch's read (and its
// move of a record it cannot use) and every store where the browser has no
// Web Locks; and where the browser keeps a copy of localStorage in each tab's
// process, another tab's write may reach this tab's copy a moment after the
// lock, not with it. The merge (a case solved stays solved, the lower hint
// stock) mends what such a store might cross: the other tab's next store
// writes its cases back.
class PageStorage : public engine::Storage {
public:
    class TabsLock : public Hold {};
    Found read(const std::string& name) override {
        if (!engine::storage_name(name)) return {Found::Kind::unreadable, {}, "not a name"};
        char* text = nullptr;
        const int r = web_page_storage_read(name.c_str(), &text);
        if (r < 0) return {Found::Kind::unreadable, {}, "the browser keeps nothing for this page"};
        if (r == 0 || !text) return {};
        Found found{Found::Kind::text, text, {}};
        std::free(text);
        return found;
    }
    Outcome write(const std::string& name, const std::string& text) override {
        if (!engine::storage_name(name) || text.find('\0') != std::string::npos)
            return {false, "it cannot be kept in the page's storage"};
        switch (web_page_storage_write(name.c_str(), text.c_str())) {
            case 1: return {true, {}};
            case -2: return {false, "the browser's storage for this site is full"};
            case -1: return {false, "the browser keeps nothing for this page"};
            default: return {false, "the browser did not keep it"};
        }
    }
    Outcome move(const std::string& name, const std::string& to) override {
        if (!engine::storage_name(name) || !engine::storage_name(to)) return {false, "not a name"};
        if (web_page_storage_move(name.c_str(), to.c_str())) return {true, {}};
        return {false, "the browser did not move it"};
    }
    // Held while the store runs inside the tabs' lock; the lock itself is
    // page.js's, let go when the store returns.
    std::unique_ptr<Hold> hold(const std::string& name, std::string& why) override {
        why.clear();
        const int locked = web_page_store_locked(name.c_str());
        if (locked > 0) return std::make_unique<TabsLock>();
        // The launch, before any store of this page: nothing to say.
        if (!host.launched) return nullptr;
        why = locked < 0 ? "stored without a lock: this browser shares none between the page's tabs"
                         : "stored at once, without the tabs' lock, as the page is hidden or left";
        return nullptr;
    }
    std::string where(const std::string& name) const override {
        return "\"detective/" + name + "\" in this site's local storage";
    }
};

PageStorage page_storage;

// ---------------------------------------------------------------- the frame

void make_current() {
    if (host.context) emscripten_webgl_make_context_current(host.context);
}

// One frame of `dt` seconds, begun at `started_ms` (the page's clock): drawn
// unless the context is gone.
void frame(float dt, double started_ms) {
    if (!host.launched || host.ended || host.retired) return;
    make_current();
    shell::step_frame(dt);
    static bool first = true;
    if (first) {
        first = false;
        web_page_first_frame(started_ms);
    }
    if (shell::ended()) {
        host.ended = true;
        trace("host the game ended");
        web_page_ended(host.back_by_history ? 1 : 0);
    }
}

EM_BOOL animation_frame(double now_ms, void*) {
    if (host.ended) return EM_FALSE;
    if (host.held) {
        host.last_frame_ms = -1;
        return EM_TRUE;
    }
    double dt = host.last_frame_ms < 0 ? 0.0 : (now_ms - host.last_frame_ms) / 1000.0;
    dt = std::clamp(dt, 0.0, longest_frame);
    host.last_frame_ms = now_ms;
    frame(static_cast<float>(dt), now_ms);
    return host.ended ? EM_FALSE : EM_TRUE;
}

bool make_context() {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.alpha = EM_FALSE;
    a.depth = EM_FALSE;
    a.stencil = EM_FALSE;
    a.antialias = EM_FALSE;
    a.premultipliedAlpha = EM_TRUE;
    // The test's screenshots are taken between the frames it steps, so its
    // canvas keeps the frame on show; a player's is handed over and cleared.
    a.preserveDrawingBuffer = host.test_mode ? EM_TRUE : EM_FALSE;
    a.majorVersion = 1;
    a.minorVersion = 0;
    host.context = emscripten_webgl_create_context("#canvas", &a);
    if (host.context <= 0) return false;
    emscripten_webgl_make_context_current(host.context);
    return true;
}

}  // namespace
}  // namespace web

using web::host;

extern "C" {

EMSCRIPTEN_KEEPALIVE void* web_touch_buffer() { return &web::touch_buffer; }
EMSCRIPTEN_KEEPALIVE int web_touch_capacity() { return web::touch_capacity; }

// A finger set: phase 0 began, 1 moved, 2 ended, 3 cancelled; the touch buffer holds `count` fingers.
EMSCRIPTEN_KEEPALIVE void web_touches(int phase, int count) {
    if (!host.launched || host.ended || host.retired) return;
    count = std::clamp(count, 0, web::touch_capacity);
    const web::TouchBuffer& b = web::touch_buffer;
    if (host.test_mode) {
        static const char* const names[] = {"began", "moved", "ended", "cancelled"};
        for (int i = 0; i < count; ++i) {
            const engine::Point d = engine::GLView::shared().view_to_design({b.xs[i], b.ys[i]});
            web::trace(engine::format("touch %s %d at %.1f %.1f (design %.1f %.1f)", names[std::clamp(phase, 0, 3)],
                                      b.ids[i], b.xs[i], b.ys[i], d.x, d.y));
        }
    }
    const auto n = static_cast<std::size_t>(count);
    switch (phase) {
        case 0: shell::touches_began(b.ids, b.xs, b.ys, n); break;
        case 1: shell::touches_moved(b.ids, b.xs, b.ys, n); break;
        case 2: shell::touches_ended(b.ids, b.xs, b.ys, n); break;
        default: shell::touches_cancelled(b.ids, b.xs, b.ys, n); break;
    }
}

// The Back key; `by_history` when it is the browser's Back. Whether the game
// still runs afterwards (the page keeps its history entry then).
EMSCRIPTEN_KEEPALIVE int web_key_back(int by_history) {
    if (!host.launched || host.ended || host.retired) return 0;
    web::trace("key back");
    host.back_by_history = by_history != 0;
    shell::key_back();
    return 1;
}

// A reason to hold the game still (`why`, one of page.js's bits) begins or
// ends. The game pauses when the first begins, as a phone's app in the
// background, and resumes when the last ends; a pause stores what waits.
EMSCRIPTEN_KEEPALIVE void web_hold(int why, int on) {
    if (host.ended || host.retired) return;
    const bool was = host.held != 0;
    host.held = on ? host.held | static_cast<unsigned>(why) : host.held & ~static_cast<unsigned>(why);
    if (!host.launched || was == (host.held != 0)) return;
    if (host.held) {
        web::trace("host pause");
        shell::pause();
    } else {
        web::trace("host resume");
        host.last_frame_ms = -1;
        shell::resume();
    }
}

// This tab may play: the launch (the progress read back, the title), held
// still at once if something already holds it.
EMSCRIPTEN_KEEPALIVE void web_launch() {
    if (host.launched || host.retired) return;
    shell::native_init(host.width, host.height);
    host.launched = true;
    if (host.held) {
        web::trace("host pause");
        shell::pause();
    }
    if (!host.test_mode) emscripten_request_animation_frame_loop(web::animation_frame, nullptr);
}

// Another tab takes the game over (`why` is page.js's reason for it): held
// still, what waits stored at once, and nothing more from this tab.
EMSCRIPTEN_KEEPALIVE void web_give_up(int why) {
    if (host.retired) return;
    web_hold(why, 1);
    if (host.launched && !host.ended) {
        const shell::EntryLock lock;
        shell::finish_stores();
    }
    host.retired = true;
    web::trace("host gave the game to another tab");
}

EMSCRIPTEN_KEEPALIVE void web_resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    host.width = width;
    host.height = height;
    if (host.launched) engine::GLView::shared().set_frame_size(static_cast<float>(width), static_cast<float>(height));
}

// The context went: nothing is drawn until it comes back; the game goes on.
// The renderer's GL names died with it; the new surface's path drops them.
EMSCRIPTEN_KEEPALIVE void web_context_lost() {
    if (host.context_lost) return;
    host.context_lost = true;
    web::trace("host context lost");
    shell::set_render_backend(nullptr);
}

// The context is back: the path of a phone's new surface, every GL object
// made again, the scene as it was.
EMSCRIPTEN_KEEPALIVE void web_context_restored() {
    if (!host.context_lost) return;
    host.context_lost = false;
    web::trace("host context restored");
    web::make_current();
    shell::set_render_backend(host.renderer.get());
    if (host.launched) shell::native_init(host.width, host.height);
}

// Test mode: `frames` frames of exactly 1/60 s each. The game time after them.
EMSCRIPTEN_KEEPALIVE double web_step(int frames) {
    if (!host.test_mode) return shell::game_time();
    for (int i = 0; i < frames && !host.ended; ++i) {
        web::frame(static_cast<float>(web::test_frame_seconds), emscripten_get_now());
        ++host.test_frames;
    }
    return shell::game_time();
}

// The tabs' lock is held (page.js): the waiting store of the progress, if any.
EMSCRIPTEN_KEEPALIVE void web_run_waiting_store() {
    if (!host.retired) shell::run_waiting_store();
}

EMSCRIPTEN_KEEPALIVE double web_game_time() { return shell::game_time(); }
EMSCRIPTEN_KEEPALIVE double web_frames() { return static_cast<double>(shell::frames()); }

}  // extern "C"

int main(int argc, char** argv) {
    bool keep = false, fresh = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--test") == 0) host.test_mode = true;
        else if (std::strcmp(argv[i], "--keep") == 0) keep = true;
        else if (std::strcmp(argv[i], "--fresh") == 0) fresh = true;
    }

    if (!web::make_context()) {
        web_page_message("This browser cannot draw the game: it gives the page no WebGL.");
        return 1;
    }
    engine::set_content_root("/assets");
    engine::Services services;
    services.audio = &web::audio;
    services.urls = &web::commands;
    services.log = &web::console_log;
    // The test page plays a fresh game in memory, as the scripted mode does, unless asked to keep it.
    if (!host.test_mode || keep) services.storage = &web::page_storage;
    engine::install_services(services);
    shell::ProgressOptions progress;
    progress.fresh = fresh;
    progress.tell_player = [](const std::string& text) { web_page_notice(text.c_str()); };
    shell::set_progress_options(progress);
    // No threads on the page: a waiting store runs between frames, in the tabs' lock.
    shell::set_store_scheduler([name = progress.name] { web_page_store_soon(name.c_str()); });
    if (host.test_mode) engine::trace_scenes(web::trace);

    host.renderer = std::make_unique<engine::GLRenderer>();
    shell::set_render_backend(host.renderer.get());
    // Sizes the canvas (web_resize), listens to the page, and launches the
    // game (web_launch) now or once this tab may play.
    web_page_attach(host.test_mode ? 1 : 0, progress.name.c_str());
    // The page lives on after main(): its frames and events call back in.
    emscripten_exit_with_live_runtime();
    return 0;
}
