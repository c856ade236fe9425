/*
 * Makes and owns an SDL window with its OpenGL ES 2.0 context. create() starts SDL's video
 * subsystem, sets the GL attributes, makes the window and then the context, an order SDL depends
 * on; the destructor undoes it in reverse. make_context() serves both the first context and a
 * later replacement, so both get the same vsync choice.
 */
#include "engine/sdl/sdl_window.h"

#include <SDL.h>

#include <cstdint>

namespace engine::sdl {
namespace {

// SDL reads these attributes while creating the window and context, so this has to run before
// SDL_CreateWindow. The reset clears values set earlier in the process.
void ask_for_gl_es2() {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The sizes are minimums: no depth buffer is required, though the driver may still supply one.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

}  // namespace

bool display_available(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = SDL_GetError();
        return false;
    }
    // SDL counts subsystem starts, so this undoes only the start above and leaves a window that is
    // already open running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<SdlWindow> SdlWindow::create(const WindowOptions& options, std::string* error, bool* no_display) {
    if (no_display) *no_display = false;
    // EGL has to be chosen before the video subsystem loads its GL library.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("no display: ") + SDL_GetError();
        if (no_display) *no_display = true;
        return nullptr;
    }
    // With no display SDL falls back to a driver that shows nothing; only
    // someone who asks for one by name gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // An empty SDL_VIDEODRIVER counts as unset. With any other value the driver SDL chose is
    // accepted, even one that shows nothing.
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(asked && *asked)) {
        if (error) *error = "no display: SDL found only its \"" + driver + "\" video driver";
        if (no_display) *no_display = true;
        // No SdlWindow exists yet whose destructor would stop the subsystem, so it is stopped by
        // hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    ask_for_gl_es2();
    // From here on the object answers for the started subsystem, and each early return cleans up
    // through its destructor. The constructor is private, so std::make_unique cannot be used.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->want_vsync_ = options.vsync;
    std::uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Width and height fall back separately: -1 x 600 gives 1024 x 600.
    const int width = options.width > 0 ? options.width : 1024;
    const int height = options.height > 0 ? options.height : 768;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, flags);
    if (!w->window_) {
        if (error) *error = std::string("the window could not be made: ") + SDL_GetError();
        return nullptr;  // the destructor stops the video subsystem
    }
    if (!w->make_context(error)) return nullptr;
    return w;
}

bool SdlWindow::make_context(std::string* error) {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        if (error) *error = std::string("no OpenGL ES 2.0 context: ") + SDL_GetError();
        return false;
    }
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        // The context stays in context_ and is deleted by the destructor or the next
        // remake_context().
        if (error) *error = std::string("the OpenGL ES context cannot be made current: ") + SDL_GetError();
        return false;
    }
    // True only if vsync was wanted and SDL accepted it; a refusal is not an error.
    vsync_ = want_vsync_ && SDL_GL_SetSwapInterval(1) == 0;
    // Turned off explicitly, since a new context may start with vsync on.
    if (!want_vsync_) SDL_GL_SetSwapInterval(0);
    return true;
}

bool SdlWindow::remake_context(std::string* error) {
    // Textures, shaders and buffers go with the old context, so the caller has to build them again
    // even on success.
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    return make_context(error);
}

SdlWindow::~SdlWindow() {
    // The null checks matter because create() can fail before the window or the context exists.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t SdlWindow::id() const { return SDL_GetWindowID(window_); }

void SdlWindow::window_size(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void SdlWindow::drawable_size(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void SdlWindow::set_size(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine::sdl
