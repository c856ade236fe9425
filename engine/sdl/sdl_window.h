#pragma once
// The desktop window: an SDL2 window with an OpenGL ES 2.0 context.
//
// Under X11 SDL makes a GL ES context only through EGL, so the window helper
// asks for EGL before the window exists. SDL's video subsystem is started
// here and stopped when the window goes.

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine::sdl {

struct WindowOptions {
    std::string title = "detective";
    int width = 1024;
    int height = 768;
    bool resizable = true;
    bool hidden = false;  // for tests: a window that is never shown
    bool vsync = true;    // ask for vsync; `SdlWindow::vsync()` tells whether we got it
};

class SdlWindow {
public:
    // Null, with the reason in `error`, when there is no display or the window
    // or its GL ES 2 context cannot be made; `no_display` tells the first case.
    static std::unique_ptr<SdlWindow> create(const WindowOptions& options, std::string* error,
                                             bool* no_display = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    std::uint32_t id() const;
    // The window's size in points (mouse coordinates) and its drawable in pixels (GL).
    void window_size(int& width, int& height) const;
    void drawable_size(int& width, int& height) const;
    void set_size(int width, int height);
    bool vsync() const { return vsync_; }

    void swap();
    // Throws the GL context away and makes a new one on the same window: what
    // the game sees when its context is lost. False, with the reason, if that fails.
    bool remake_context(std::string* error);

private:
    SdlWindow() = default;
    bool make_context(std::string* error);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool vsync_ = false;
    bool want_vsync_ = true;
};

// Whether SDL can reach a display (starts and stops its video subsystem);
// the reason in `why` when not.
bool display_available(std::string* why);

}  // namespace engine::sdl
