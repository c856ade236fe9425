#pragma once
// The game as a host drives it, in plain C++: the JNI entries, the desktop
// host and the web page call these, normally all on the render thread. Each
// returns only once a change it made to the player's progress is stored
// (shell/saved_progress.h); the first native init reads it back first.
//
// Every entry holds the game's one lock for the whole of its run, so a host
// that calls them from two threads (an app that sends touches from its UI
// thread while its GL thread renders) gets them one after the other, never
// into each other; the render thread waits out a touch and the other way
// round.

#include <cstddef>

namespace engine {
class RenderBackend;
}

namespace shell {

// Holds the game's lock while it lives. The entries below take it
// themselves; a host takes it too around work of its own on the game's state
// next to an entry (the JNI entries, while they look up the activity and its
// files folder). A thread that holds it may call any entry.
class EntryLock {
public:
    EntryLock();
    ~EntryLock();
    EntryLock(const EntryLock&) = delete;
    EntryLock& operator=(const EntryLock&) = delete;
};

// The renderer got a GL surface of `width` x `height` pixels. The first call
// of the process makes the application and runs the launch; every later call
// rebuilds the GL state after a lost context and changes nothing else.
void native_init(int width, int height);

// One frame of `dt` seconds (the director's frame loop).
void step_frame(float dt);

// The host paused or resumed the renderer.
void pause();
void resume();

// Touches in view pixels (origin top left), one entry per finger.
void touches_began(const int* ids, const float* xs, const float* ys, std::size_t count);
void touches_moved(const int* ids, const float* xs, const float* ys, std::size_t count);
void touches_ended(const int* ids, const float* xs, const float* ys, std::size_t count);
void touches_cancelled(const int* ids, const float* xs, const float* ys, std::size_t count);
void key_back();

// The game asked to end (the Back key on the title); the host should quit.
bool ended();

// ------------------------------------------------------------ and the rest
// What else a host may ask of the game, besides installing the engine's
// services (engine/services.h) and making the renderer (engine/gl/): a host
// reaches nothing else of the engine's director.

// Draws the frames with `backend` from now on (engine/gl/renderer.h, made
// by the host in its GL context); null: none (a host that does not draw, a
// lost context). The backend must outlive its use.
void set_render_backend(engine::RenderBackend* backend);

// The game's clock: the seconds of all the frames stepped so far, and their count.
double game_time();
unsigned long frames();

// How long a frame should last (seconds), as the game asks: a host with a
// clock of its own waits this long between frames.
double frame_interval();

// The end of the process: every change of the progress stored, the render
// backend dropped, and the running scene and everything it left gone while
// the services it may call still exist. The host removes its services after.
void shut_down();

}  // namespace shell
