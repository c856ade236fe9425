// The scripted run: the game on an offscreen GL ES context and a virtual
// clock of exactly 1/60 s a frame, fed by a script, with screenshots and a trace.

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/gl/offscreen.h"
#include "engine/gl/renderer.h"
#include "engine/gl_view.h"
#include "engine/log.h"
#include "hosts/desktop/host.h"
#include "shell/native.h"

namespace desktop {
namespace {

// Time is worked out as frame times this constant, not summed frame by frame, so rounding errors
// do not build up over a long run.
constexpr double frame_seconds = 1.0 / 60.0;
// Moves in a scripted drag, one a frame; the release follows one frame after the last, so a drag
// spans this many frames.
constexpr int drag_steps = 10;

// One thing the run does after a given number of frames.
struct Step {
    enum class What { shot, touch_began, touch_moved, touch_ended, back, pause, resume, lose_context, end };
    long frame;
    int order;  // screenshots first, then the script in its order
    What what;
    float x = 0, y = 0;  // design frame
    // Index into the shots of the options; it means something only when what is shot.
    std::size_t shot = 0;
};

// Flattens shots and script into one list sorted by frame. The order counter runs on from the
// first loop into the second, so on a shared frame a shot sorts ahead of the script's events and
// shows the picture before they act.
std::vector<Step> timeline(const Script& script, const std::vector<Shot>& shots) {
    std::vector<Step> steps;
    int order = 0;
    // Nothing is drawn before the first step, so a shot asked for at 0 s is moved to frame 1; one
    // at 2.0 s falls on frame 120.
    for (std::size_t i = 0; i < shots.size(); ++i)
        steps.push_back({std::max(1L, frame_of(shots[i].time)), order++, Step::What::shot, 0, 0, i});
    for (const ScriptEvent& e : script.events) {
        const long f = frame_of(e.time);
        using K = ScriptEvent::Kind;
        using W = Step::What;
        switch (e.kind) {
            case K::tap:
                // Both halves of a tap fall on one frame: the game gets the press and the release
                // with no step between, and order keeps them in sequence.
                steps.push_back({f, order++, W::touch_began, e.x, e.y});
                steps.push_back({f, order++, W::touch_ended, e.x, e.y});
                break;
            case K::drag:
                // Press at the start, one move a frame to the end, release there.
                steps.push_back({f, order++, W::touch_began, e.x, e.y});
                // For a drag from 100 100 to 300 300 at 2.0 s, the press and the first move (120
                // 120) both fall on frame 120, the tenth move reaches 300 300 on frame 129, and
                // the release is on frame 130.
                for (int i = 1; i <= drag_steps; ++i) {
                    const float t = static_cast<float>(i) / drag_steps;
                    steps.push_back({f + i - 1, order++, W::touch_moved, e.x + (e.x1 - e.x) * t, e.y + (e.y1 - e.y) * t});
                }
                steps.push_back({f + drag_steps, order++, W::touch_ended, e.x1, e.y1});
                break;
            case K::press: steps.push_back({f, order++, W::touch_began, e.x, e.y}); break;
            case K::move: steps.push_back({f, order++, W::touch_moved, e.x, e.y}); break;
            case K::release: steps.push_back({f, order++, W::touch_ended, e.x, e.y}); break;
            case K::back: steps.push_back({f, order++, W::back}); break;
            case K::pause: steps.push_back({f, order++, W::pause}); break;
            case K::resume: steps.push_back({f, order++, W::resume}); break;
            case K::lose_context: steps.push_back({f, order++, W::lose_context}); break;
            case K::end: steps.push_back({f, order++, W::end}); break;
        }
    }
    // The list is not in frame order yet: shots were added first, and a drag reaches past later
    // script lines. A back at 2.05 s (frame 123) belongs among the moves of a drag begun at 2.0 s.
    // No two steps share an order, so ties are always settled.
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
    return steps;
}

const char* phase_name(Step::What w) {
    switch (w) {
        case Step::What::touch_began: return "began";
        case Step::What::touch_moved: return "moved";
        default: return "ended";
    }
}

// Where the times already say that the run ends before a screenshot's time
// (an "end" line before it, --first-frame-exit), says so; false then.
bool shots_inside_the_run(const std::vector<Step>& steps, const Options& options) {
    // The steps are sorted, so the first end found is the earliest one.
    const auto end = std::find_if(steps.begin(), steps.end(), [](const Step& s) { return s.what == Step::What::end; });
    bool inside = true;
    for (const Step& s : steps) {
        if (s.what != Step::What::shot) continue;
        const Shot& shot = options.shots[s.shot];
        // Even a shot on frame 1 is refused here: the run loop calls first_frame_exit right after
        // drawing that frame, before it looks at the steps due on it.
        if (options.first_frame_exit) {
            std::fprintf(stderr, "detective: --first-frame-exit ends the run before the screenshot at %.2f s, so %s "
                         "would never be written\n", shot.time, quote_path(shot.path).c_str());
            inside = false;
        } else if (end != steps.end() && s.frame > end->frame) {
            // Only a later frame counts: a shot on the same frame as the end sorts before it and
            // is still written. The loop goes on, so each lost shot gets its own message.
            std::fprintf(stderr, "detective: the screenshot at %.2f s comes after the script's end at %.2f s, so %s "
                         "would never be written\n", shot.time, static_cast<double>(end->frame) * frame_seconds,
                         quote_path(shot.path).c_str());
            inside = false;
        }
    }
    return inside;
}

}  // namespace

// Runs the timeline against the game: due steps first, then one frame, until the last needed
// frame, an end, a signal or the game's own ending. Shots that cannot be reached are refused
// before any context is made.
int run_scripted(const Options& options, const Script& script) {
    const std::vector<Step> steps = timeline(script, options.shots);
    if (!shots_inside_the_run(steps, options)) return exit_usage;
    // Counts the frames stepped so far. The services' clock reads it by reference, so it must be
    // declared before them and outlive them.
    long frame = 0;
    SaveStorage save;  // outlives the services that point at it
    HostServices services([&frame] { return static_cast<double>(frame) * frame_seconds; });
    int status = exit_ok;
    std::unique_ptr<engine::OffscreenContext> context = start_offscreen_run(services, options, save, status);
    if (!context) return status;
    const int w = options.width, h = options.height;
    {
        // Declared after the context and the services, so it is destroyed before them at the end
        // of this block.
        engine::GLRenderer renderer;
        shell::set_render_backend(&renderer);
        shell::native_init(w, h);

        // One frame after the last event, so that it has its effect; a
        // screenshot is of the frame already drawn.
        long last = 1;
        // A tap at 1.0 s is on frame 60 and makes this 61, while a shot at 1.0 s needs only 60.
        // With no steps at all, one frame is still drawn.
        for (const Step& s : steps) last = std::max(last, s.what == Step::What::shot ? s.frame : s.frame + 1);
        // This can only lengthen the run; steps later than the given time still happen.
        if (options.until) last = std::max(last, frame_of(*options.until));

        Trace& trace = services.trace();
        auto note = [&](const std::string& what) {
            if (services.tracing()) trace.write(what);
        };
        std::size_t next = 0;
        bool stop = false;
        while (!stop) {
            if (stop_signal()) break;
            // The index only moves forward, so a step runs once. Since frame counts finished
            // frames, a step on frame 60 comes after 60 frames and before the next; steps on frame
            // 0 precede the first frame.
            for (; next < steps.size() && steps[next].frame <= frame && !stop && !stop_signal(); ++next) {
                const Step& s = steps[next];
                switch (s.what) {
                    case Step::What::shot: {
                        // A failed write is remembered in the status, but the run goes on and
                        // later shots are still tried. The context is not null here, because a
                        // failed replacement sets stop, which ends the loop before another step.
                        if (!write_shot(services, options.shots[s.shot], context->read_pixels()))
                            status = exit_write_failed;
                        break;
                    }
                    case Step::What::touch_began:
                    case Step::What::touch_moved:
                    case Step::What::touch_ended: {
                        // The script speaks in the design frame, but the game's touch calls take
                        // view pixels; the trace line gives both.
                        const engine::Point v = engine::GLView::shared().design_to_view({s.x, s.y});
                        const int id = 0;
                        note(engine::format("touch %s %d at %.1f %.1f (design %.1f %.1f)", phase_name(s.what), id,
                                            v.x, v.y, s.x, s.y));
                        if (s.what == Step::What::touch_began) shell::touches_began(&id, &v.x, &v.y, 1);
                        else if (s.what == Step::What::touch_moved) shell::touches_moved(&id, &v.x, &v.y, 1);
                        else shell::touches_ended(&id, &v.x, &v.y, 1);
                        break;
                    }
                    case Step::What::back:
                        note("key back");
                        shell::key_back();
                        break;
                    case Step::What::pause:
                        note("host pause");
                        shell::pause();
                        break;
                    case Step::What::resume:
                        note("host resume");
                        shell::resume();
                        break;
                    case Step::What::lose_context: {
                        note("host lose-context");
                        // The old context is destroyed before the new one is made, so nothing can
                        // carry over from it.
                        context.reset();
                        std::string why;
                        context = engine::OffscreenContext::create(w, h, &why);
                        // The break leaves only the switch; stop is what ends both loops, before
                        // another frame is stepped without a context.
                        if (!context) {
                            std::fprintf(stderr, "detective: no new OpenGL ES 2 context after the loss: %s\n",
                                         why.c_str());
                            status = exit_no_context;
                            stop = true;
                            break;
                        }
                        // Initialises the game again at the same size in the new context; the
                        // renderer stays the backend set before the loop.
                        shell::native_init(w, h);
                        break;
                    }
                    case Step::What::end:
                        note("host end");
                        stop = true;
                        break;
                }
            }
            // Tested after the due steps, so a shot on the last frame is taken before the run
            // ends, and no frame follows an end.
            if (stop || frame >= last) break;
            shell::step_frame(static_cast<float>(frame_seconds));
            // Each frame is drawn before the next is asked for: with no swap to
            // pace it, an offscreen context would queue frames without end.
            glFinish();
            // Advanced only after the step, so during step_frame the services' clock still reads
            // the time at which the frame began.
            ++frame;
            if (options.first_frame_exit && frame == 1) first_frame_exit(services);
            if (shell::ended()) {
                note("host the game ended");
                const double now = static_cast<double>(frame) * frame_seconds;
                if (next < steps.size())
                    std::fprintf(stderr, "detective: the game ended at %.4f s; the rest of the script was not run\n",
                                 now);
                // Steps from next on have not run. Only missing shots turn the status into a
                // failure; other leftovers are covered by the message above.
                for (std::size_t i = next; i < steps.size(); ++i) {
                    if (steps[i].what != Step::What::shot) continue;
                    const Shot& shot = options.shots[steps[i].shot];
                    std::fprintf(stderr, "detective: the game ended at %.2f s, before the screenshot at %.2f s: %s "
                                 "was not written\n", now, shot.time, quote_path(shot.path).c_str());
                    status = exit_write_failed;
                }
                stop = true;
            }
        }
        // After a signal, the result of stopped() replaces any status gathered so far; otherwise
        // report_content is given that status and returns the final one.
        if (stop_signal()) status = services.stopped(static_cast<double>(frame) * frame_seconds);
        else status = services.report_content(status);
        services.shut_down();
        // The context is null only when a lost one could not be replaced, so the renderer's
        // destructor, which runs next, has no context to work in.
        if (!context) renderer.forget_gl_objects();
    }
    // The trace is closed whatever the status is, and after shut_down. A trace failure changes
    // only a successful status, so an earlier failure keeps its own exit code.
    if (!services.close_trace() && status == exit_ok) status = exit_write_failed;
    return status;
}

}  // namespace desktop
