#pragma once
// What both ways of running `detective` share: the services the game gets
// (sound, the activity command carrier, the log; each traced when asked), the
// time since the process started, and the two runs themselves.

#include <memory>
#include <string>
#include <utility>

#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_window.h"
#include "engine/services.h"
#include "hosts/desktop/options.h"
#include "hosts/desktop/script.h"
#include "hosts/desktop/trace.h"

namespace desktop {

// Exit statuses, as --help tells them.
enum Exit : int {
    exit_ok = 0,
    exit_no_display = 1,
    exit_usage = 2,
    exit_no_context = 3,
    exit_write_failed = 4,
};

// Milliseconds since main() began (the host notes the moment first thing).
void note_start();
double ms_since_start();

// The log on stderr (or nowhere, when quiet).
class StderrLog : public engine::LogSink {
public:
    void write(std::string_view line) override;
    bool quiet = false;
};

// There is no Java activity on the desktop: its commands go to stderr (or nowhere).
class DesktopCommands : public engine::UrlOpener {
public:
    void open_url(const std::string& text) override;
    bool quiet = false;
};

// The services a run installs; with a trace, each one is wrapped to record it.
class HostServices {
public:
    // `clock` is the time the trace writes in front of each line.
    explicit HostServices(std::function<double()> clock);
    ~HostServices();  // uninstalls them
    HostServices(const HostServices&) = delete;
    HostServices& operator=(const HostServices&) = delete;

    // Starts writing the trace to a file; false if it cannot be opened.
    bool trace_to(const std::string& path);
    bool tracing() const { return tracing_; }
    Trace& trace() { return trace_; }
    engine::sdl::SdlAudio& audio() { return audio_; }
    // Keeps the log and the activity commands off stderr (they still reach the trace).
    void set_quiet(bool quiet);
    // Puts them in force (traced or not).
    void install();
    // Ends the running game's scenes while the services are still in force.
    void shut_down();

private:
    engine::sdl::SdlAudio audio_;
    DesktopCommands commands_;
    StderrLog log_;
    Trace trace_;
    TracingAudio traced_audio_;
    TracingUrls traced_commands_;
    TracingLog traced_log_;
    bool tracing_ = false;
};

// --first-frame-exit: prints the time since main() began and ends the process
// at once (the trace is closed first), so that timing the whole process
// measures the start-up and not the tear-down.
[[noreturn]] void first_frame_exit(HostServices& services);

int run_window(const Options& options);
// After the window changed size: the game's frame (the GL view) takes the new
// drawable size and the input its new scale. Returns the drawable size.
std::pair<int, int> follow_window_size(const engine::sdl::SdlWindow& window, engine::sdl::InputMapper& input);
int run_scripted(const Options& options, const Script& script);
int run_demo(const Options& options);

// The demo's script and where its screenshots go inside the demo folder.
std::string demo_script();
std::vector<Shot> demo_shots(const std::string& dir);

}  // namespace desktop
