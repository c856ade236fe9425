#pragma once
// The application base: one per process, registered when constructed.
// The host drives it through run (launch), pause and resume.

#include <functional>
#include <string>

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual bool launch_finished() = 0;
    virtual void enter_background() = 0;
    virtual void enter_foreground() = 0;

    // Runs the launch: calls launch_finished. Returns 0 on success.
    int run();

    static Application* shared();
};

// The host paused the renderer: the application enters the background, then
// the engine posts "event_come_to_background".
void host_pause();
// The host resumed the renderer: the application enters the foreground, if the
// engine already has a GL view.
void host_resume();

// Engine-wide notifications by name (no object).
void post_notification(const std::string& name);
void add_notification_observer(std::function<void(const std::string&)> observer);
void clear_notification_observers();

}  // namespace engine
