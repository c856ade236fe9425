#pragma once
// The game as a host drives it, in plain C++: the JNI entries and the desktop
// host both call these, on the render thread, one call at a time. Each returns
// only once a change it made to the player's progress is stored
// (shell/saved_progress.h); the first native init reads it back first.

#include <cstddef>

namespace shell {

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

}  // namespace shell
