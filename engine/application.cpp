/*
 * Keeps the shared application pointer and the list of notification observers, and turns the
 * host's pause and resume into calls on them. Observers are called in the order they were added.
 */
#include "engine/application.h"

#include <vector>

#include "engine/director.h"
#include "engine/log.h"

namespace engine {
namespace {

// A static inside the function is ready on first use, so even an application object at global
// scope can register itself.
Application*& instance() {
    static Application* app = nullptr;
    return app;
}

std::vector<std::function<void(const std::string&)>>& observers() {
    static std::vector<std::function<void(const std::string&)>> list;
    return list;
}

}  // namespace

Application::Application() {
    if (instance()) log("a second application object was made; the first one stays the shared one");
    else instance() = this;
}

Application::~Application() {
    // Only the registered object clears the pointer; destroying a second one leaves the first
    // shared.
    if (instance() == this) instance() = nullptr;
}

Application* Application::shared() { return instance(); }

int Application::run() { return launch_finished() ? 0 : 1; }

void host_pause() {
    if (Application* app = Application::shared()) app->enter_background();
    // Posted even when no application is registered.
    post_notification("event_come_to_background");
}

void host_resume() {
    if (!director().open_gl_view()) return;
    if (Application* app = Application::shared()) app->enter_foreground();
}

void post_notification(const std::string& name) {
    for (auto& o : observers()) o(name);
}

void add_notification_observer(std::function<void(const std::string&)> observer) {
    observers().push_back(std::move(observer));
}

void clear_notification_observers() { observers().clear(); }

}  // namespace engine
